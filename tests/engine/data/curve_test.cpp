// Tuning curves: cubic Hermite between keys, held values outside, and the errors of bad data.
#include "engine/data/curve.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The tangents default to 0, so a key given only a time and a value is flat on both sides.
Keyframe Key(float time, float value, float in = 0, float out = 0) {
  return {time, value, in, out};
}

// Only the inner tangents count here, 1 leaving the first key and 3 arriving at the second. Both
// are slopes per unit of time, so each is multiplied by the segment length 2. At t = 1 that gives
// 1/8·2 + 1/2·4 - 1/8·6 = 1.5.
TEST(Curve, HermiteBetweenKeysMatchesHandComputedValues) {
  // Over [0, 2] with s = t / 2: value = h00·0 + h10·2·1 + h01·4 + h11·2·3.
  const Curve curve({Key(0, 0, 0, 1), Key(2, 4, 3, 0)});
  struct Case {
    float t;
    float expected;
  };
  const Case cases[] = {
      {1.0f, 1.5f},    // s = 1/2: h10 = 1/8, h01 = 1/2, h11 = -1/8
      {0.5f, 0.625f},  // s = 1/4: h10 = 9/64, h01 = 5/32, h11 = -3/64
      {0.0f, 0.0f},
      {2.0f, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t = " << c.t);
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f);
  }
}

TEST(Curve, PicksTheSegmentAndIsExactAtKeys) {
  const Curve curve({Key(0, 0), Key(1, 10), Key(3, 10), Key(4, -2)});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);  // flat tangents: halfway is the mean
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 10.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), 4.0f);
  // The comparison is exact, not near: a time that falls on a key must give back the stored value
  // without rounding from the polynomial.
  for (const Keyframe& k : curve.keys()) EXPECT_EQ(curve.Evaluate(k.time), k.value) << k.time;
}

TEST(Curve, HoldsTheEndValuesOutsideTheKeys) {
  // The slopes of -5 face inwards. A curve that ran on along them outside [1, 10] would miss 60
  // and 20.
  const Curve curve({Key(1, 60, 0, -5), Key(10, 20, -5, 0)});
  EXPECT_EQ(curve.Evaluate(-100), 60);
  EXPECT_EQ(curve.Evaluate(0.999f), 60);
  EXPECT_EQ(curve.Evaluate(10.001f), 20);
  EXPECT_EQ(curve.Evaluate(1e9f), 20);

  // One key makes no segment, so its value holds before, at and after its time. A curve without
  // keys evaluates to 0.
  const Curve single({Key(5, 3)});
  for (float t : {-1.0f, 5.0f, 7.0f}) EXPECT_EQ(single.Evaluate(t), 3) << t;
  EXPECT_EQ(Curve().Evaluate(1), 0);
}

// The segments are 1.5 and 8.5 long. A slope of 2 gives a straight line in both only if it is
// scaled by the length of its own segment.
TEST(Curve, TangentsOfTheSlopeReproduceALine) {
  // y = 1 + 2t, over keys of unequal spacing.
  const Curve curve({Key(0, 1, 2, 2), Key(1.5f, 4, 2, 2), Key(10, 21, 2, 2)});
  for (float t = 0; t <= 10; t += 0.25f) EXPECT_NEAR(curve.Evaluate(t), 1 + 2 * t, 1e-4f) << t;
}

TEST(Curve, ReadsKeysAndTangentsFromJson) {
  const Json json = ParseJson(
      R"({"keys": [{"time": 0, "value": 0, "out": 1}, {"time": 2, "value": 4, "in": 3}]})",
      "tuning.json");
  // These are the keys of the first test with the outer tangents left out, so t = 1 must give 1.5
  // again.
  const Curve curve = Curve::FromJson(JsonReader(json, "tuning.json"));
  ASSERT_EQ(curve.keys().size(), 2u);
  EXPECT_EQ(curve.keys()[0].inTangent, 0) << "missing tangents are flat";
  EXPECT_EQ(curve.keys()[0].outTangent, 1);
  EXPECT_EQ(curve.keys()[1].inTangent, 3);
  EXPECT_NEAR(curve.Evaluate(1), 1.5f, 1e-6f);
}

TEST(Curve, BadJsonNamesTheFileAndThePath) {
  struct Case {
    const char* json;
    std::string message;
  };
  // For times that do not rise, the path names the later key of the pair, and equal times count as
  // not rising.
  const Case cases[] = {
      {R"({})", R"(tuning.json: /: missing member "keys")"},
      {R"({"keys": []})", "tuning.json: /keys: a curve needs at least one key"},
      {R"({"keys": {}})", "tuning.json: /keys: expected an array"},
      {R"({"keys": [{"time": 0, "value": 1}, {"time": 0, "value": 2}]})",
       "tuning.json: /keys/1: key times must rise"},
      {R"({"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 2}, {"time": 1, "value": 3}]})",
       "tuning.json: /keys/2: key times must rise"},
      {R"({"keys": [{"time": 0, "value": 1}, {"time": 1}]})",
       R"(tuning.json: /keys/1: missing member "value")"},
      {R"({"keys": [{"time": 0, "value": 1, "in": "steep"}]})",
       "tuning.json: /keys/0/in: expected a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Json json = ParseJson(c.json, "tuning.json");
    try {
      Curve::FromJson(JsonReader(json, "tuning.json"));
      // Without this, data that is wrongly accepted would pass the test in silence.
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.file(), "tuning.json");
    }
  }
}

}  // namespace
}  // namespace engine
