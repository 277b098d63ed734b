/*
 * Runs the server program in child processes, either to its end with its output collected or as a
 * live server that tests talk to. Both ways go through one fork-and-exec helper and one wait that
 * turns the result into an exit code. A live server's stdout comes back through a pipe, whose
 * first line must give the port before a client can be made. Its stderr goes to a log file that is
 * quoted if start-up fails and removed with the object.
 */
#include "server_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace server_test {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Forks the server program with these arguments, its stdout on `out` and stderr on `err`.
pid_t Spawn(const std::vector<std::string>& args, int out, int err) {
  // execv wants writable, null-terminated strings, so the pointers refer to local copies. These
  // are complete before the first pointer is taken, as a later reallocation would leave pointers
  // dangling.
  std::vector<char*> argv;
  std::string program = FROSTING_SERVER_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> copies(args);
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  return pid;
}

// Blocks until the child ends. Death by a signal is reported as 128 plus its number, so SIGTERM
// (15) gives 143.
int ExitCode(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TempDir::TempDir() {
  static std::atomic<int> made{0};
  path_ = std::filesystem::temp_directory_path() /
          ("frosting-server-test-" + std::to_string(getpid()) + "-" + std::to_string(made++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Finished RunServerProgram(const std::vector<std::string>& args) {
  // Output goes to files, so a long one cannot fill a pipe and block the child while the parent
  // waits for it.
  TempDir dir;
  const auto outFile = dir.path() / "out", errFile = dir.path() / "err";
  const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = Spawn(args, out, err);
  close(out);
  close(err);
  Finished finished;
  finished.exitCode = ExitCode(pid);
  finished.out = ReadFile(outFile);
  finished.err = ReadFile(errFile);
  return finished;
}

ServerProcess::ServerProcess(const std::vector<std::string>& args) {
  static std::atomic<int> started{0};
  stderrFile_ =
      (std::filesystem::temp_directory_path() /
       ("frosting-server-" + std::to_string(getpid()) + "-" + std::to_string(started++) + ".log"))
          .string();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    ADD_FAILURE() << "no pipe for the server's output";
    return;
  }
  const int err = ::open(stderrFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> all = {"--listen", "127.0.0.1:0"};
  all.insert(all.end(), args.begin(), args.end());
  pid_ = Spawn(all, pipeEnds[1], err);
  // While the parent held this write end open, NextLine would never see the end of the output,
  // even after the server had died.
  close(pipeEnds[1]);
  close(err);
  out_ = pipeEnds[0];
  const std::string first = NextLine();
  const std::string prefix = "listening on 127.0.0.1:";
  if (first.rfind(prefix, 0) != 0) {
    ADD_FAILURE() << "the server did not start: \"" << first << "\"\n" << ReadFile(stderrFile_);
    // Reaps the child and resets pid_, so running() is false afterwards.
    Stop();
    return;
  }
  port_ = std::stoi(first.substr(prefix.size()));
}

ServerProcess::~ServerProcess() {
  if (running()) Stop();
  if (out_ >= 0) close(out_);
  std::filesystem::remove(stderrFile_);
}

std::unique_ptr<httplib::Client> ServerProcess::Client() const {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client->set_read_timeout(30, 0);
  client->set_tcp_nodelay(true);
  return client;
}

void ServerProcess::Signal(int signal) const { kill(pid_, signal); }

// Bytes read past a newline stay in pending_ for the next call: after reading "a\nb" it returns
// "a" and keeps "b".
std::string ServerProcess::NextLine() {
  for (;;) {
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    char buffer[256];
    const ssize_t got = read(out_, buffer, sizeof buffer);
    // At the end an unfinished last line is handed out once, then "" on each later call.
    if (got <= 0) return std::exchange(pending_, "");
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

int ServerProcess::Stop() {
  if (!running()) return -1;
  kill(pid_, SIGTERM);
  const int code = ExitCode(pid_);
  pid_ = -1;
  return code;
}

}  // namespace server_test
