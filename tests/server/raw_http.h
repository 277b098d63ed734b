// Bytes on a socket, for the tests of the HTTP front: whatever a client may send, framed or
// not, from any loopback address (all of 127.0.0.0/8 is this machine), and the answers read
// back as they come.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace server_test {

struct RawAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class RawConnection {
 public:
  // Connects to 127.0.0.1:port from `from`; connected() tells whether it worked.
  RawConnection(int port, const std::string& from = "127.0.0.1");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // Sends all of it; false once the server has closed or reset the connection.
  bool Send(const std::string& bytes);
  // The next answer; nullopt when the connection ends first. `headOnly`: an answer to HEAD.
  std::optional<RawAnswer> Read(bool headOnly = false);
  // Whether an answer (or the end) has begun to arrive, without waiting.
  bool Readable();
  // Waits until the server closes the connection; what it sent meanwhile is dropped.
  bool WaitForClose();

 private:
  bool Fill();
  int fd_ = -1;
  std::string pending_;
};

// Raises this process's soft limit of open descriptors to its hard one.
void RaiseDescriptorLimit();
// The peak resident memory of a process, in KiB (VmHWM).
long PeakMemoryKib(int pid);

}  // namespace server_test
