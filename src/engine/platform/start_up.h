// A program's start as a coroutine that lets the page have its turn between its long steps.
//
//   StartUp Start(std::vector<std::string> args) {
//     Load(args);
//     co_await GiveWay();
//     co_return Run();
//   }
//   int main(int argc, char** argv) { return Start({argv + 1, argv + argc}).Finish(); }
//
// A browser runs a page's scripts, its drawing and the player's touches on one thread: a start
// that holds it for a tenth of a second holds a slow phone's page up for half a second. Each
// GiveWay ends the browser's task there, and the start goes on in a task of its own. Elsewhere
// GiveWay does nothing and the start runs straight through, as a plain function would.
#pragma once

#include <coroutine>
#include <optional>
#include <utility>

namespace engine {

class StartUp {
 public:
  struct promise_type {
    std::optional<int> code;
    bool detached = false;  // main has returned: the end of the start ends the program

    StartUp get_return_object() {
      return StartUp(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Ending {
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
          if (h.promise().detached) EndProgram(h.promise().code.value_or(1));
        }
        void await_resume() noexcept {}
      };
      return Ending{};
    }
    void return_value(int exitCode) { code = exitCode; }
    // An exception the start does not catch ends the program as one out of main would.
    void unhandled_exception() { throw; }
  };

  StartUp(StartUp&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  StartUp(const StartUp&) = delete;
  StartUp& operator=(const StartUp&) = delete;
  StartUp& operator=(StartUp&&) = delete;
  ~StartUp();

  // For main to return: the start's exit code when it has ended; 0 when it goes on in the
  // page's later tasks, and its exit code then ends the program.
  int Finish();

 private:
  explicit StartUp(std::coroutine_handle<promise_type> h) : handle_(h) {}
  // Ends a program whose main has returned (the browser's: its page shows that it has ended).
  static void EndProgram(int code);

  std::coroutine_handle<promise_type> handle_;
};

// `co_await GiveWay()`: in the browser, the start goes on in the page's next task.
struct GiveWay {
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
