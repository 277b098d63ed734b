// A real frostingline-server process for the tests: started on a free loopback port, talked to
// over HTTP, stopped with SIGTERM when the test is done.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace server_test {

// A folder of its own under the system's temporary one, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What a run of the program to its end wrote and returned.
struct Finished {
  int exitCode = -1;
  std::string out, err;
};
Finished RunServerProgram(const std::vector<std::string>& args);

class ServerProcess {
 public:
  // Starts the server with `--listen 127.0.0.1:0` and these arguments and waits for its
  // "listening on" line; fails the test (and is not running) when that line never comes.
  explicit ServerProcess(const std::vector<std::string>& args);
  ~ServerProcess();  // SIGTERM, then waits for the process
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::unique_ptr<httplib::Client> Client() const;
  void Signal(int signal) const;
  std::string NextLine();  // the next line of its standard output, "" at its end
  int Stop();              // SIGTERM; the exit code
  const std::string& stderrFile() const { return stderrFile_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  std::string pending_, stderrFile_;
};

}  // namespace server_test
