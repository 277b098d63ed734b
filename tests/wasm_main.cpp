// The test program's main in the WebAssembly build, which runs under node. This is the one list
// of what the wasm suite leaves out, to the desktop build: what needs processes or a device.
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kLeftOut =
    // They start the game as a program or fork workers; node runs no processes.
    "Program.*:WorkerProcesses.*"
    // They play through a mixer, whose sound device needs an audio thread or a browser.
    ":SdlAudioDeviceTest.PlaysPausesAndStopsItsVoices"
    ":SdlAudioDeviceTest.GrowsChannelsForEveryVoice"
    ":SdlAudioDeviceTest.AClipThatFailsToLoadLogsOnceAndPlaysNothing"
    ":SdlAudioDeviceTest.ASongStreamsAndAnswersToItsVoice"
    ":SdlAudioDeviceTest.ASongWhoseFileComesLateStartsOnRetry"
    ":SdlAudioDeviceTest.LetsGoOfClipsThatAreNotSoundingPastItsBudget"
    // They order files by the times they were written or read, which node's file system does
    // not give back as set (a time set to now may not read as the newest); the browser build
    // keeps no sprite cache.
    ":SpriteDiskCacheTest.PastItsBudgetTheEntriesUsedLongestAgoGo"
    ":SpriteDiskCacheTest.EntriesMadeAheadGoBeforeAnyDrawnOne"
    // A start that gives way goes on in a later task of node's, after the test program's main,
    // and would end the program with its own code.
    ":StartUp.*";

// Adds the left-out tests to the negative half of a --gtest_filter ("positive-negative").
std::string WithoutLeftOut(const std::string& filter) {
  const char separator = filter.find('-') == std::string::npos ? '-' : ':';
  return filter + separator + kLeftOut;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(filter, WithoutLeftOut(GTEST_FLAG_GET(filter)));
  return RUN_ALL_TESTS();
}
