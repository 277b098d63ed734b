/*
 * Spreads numbered items over forked processes and gathers their texts in item order. RunInWorkers
 * gives each child its own temporary file; the child writes its share there and exits without
 * returning to the caller. The parent reads the files only after all children have ended, and
 * places each text by the index written before it.
 */
#include "app/worker_processes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Each output as "index length\n" and its bytes.
void WriteShare(std::FILE* out, int count, int jobs, int worker,
                const std::function<std::string(int)>& work) {
  // With count 7 and jobs 3, worker 0 takes items 0, 3 and 6, and worker 1 takes 1 and 4. A worker
  // numbered `count` or higher writes nothing.
  for (int i = worker; i < count; i += jobs) {
    std::string text = work(i);
    std::fprintf(out, "%d %zu\n", i, text.size());
    std::fwrite(text.data(), 1, text.size(), out);
  }
  // The child leaves through _exit, which does not flush stdio buffers.
  std::fflush(out);
}

// Returns how many outputs it read.
int ReadShare(std::FILE* in, int count, std::vector<std::string>& outputs) {
  // The file offset is shared across fork, so it stands where the child stopped writing.
  std::rewind(in);
  int read = 0;
  int index;
  std::size_t size;
  // Exactly one newline is taken after the length; whitespace in the format would also swallow
  // blanks that begin the text.
  while (std::fscanf(in, "%d %zu", &index, &size) == 2 && std::fgetc(in) == '\n') {
    if (index < 0 || index >= count) throw std::runtime_error("a worker wrote an unknown item");
    std::string& text = outputs[static_cast<std::size_t>(index)];
    text.resize(size);
    if (std::fread(text.data(), 1, size, in) != size)
      throw std::runtime_error("a worker's output is cut short");
    ++read;
  }
  return read;
}

bool WaitForAll(const std::vector<pid_t>& workers) {
  bool ok = true;
  // The loop goes on after a failure so that every child is reaped.
  for (pid_t pid : workers) {
    int status = 0;
    ok &= waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

[[noreturn]] void RunWorker(std::FILE* out, int count, int jobs, int worker,
                            const std::function<std::string(int)>& work) {
  try {
    WriteShare(out, count, jobs, worker, work);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "worker %d: %s\n", worker, e.what());
    _exit(1);
  }
  _exit(0);
}

}  // namespace

std::vector<std::string> RunInWorkers(int count, int jobs,
                                      const std::function<std::string(int)>& work) {
  std::vector<std::string> outputs(static_cast<std::size_t>(count));
  if (jobs <= 1) {
    for (int i = 0; i < count; ++i) outputs[static_cast<std::size_t>(i)] = work(i);
    return outputs;
  }
  std::vector<File> files;
  std::vector<pid_t> workers;
  std::fflush(nullptr);  // nothing buffered here is written twice
  for (int worker = 0; worker < jobs; ++worker) {
    files.emplace_back(std::tmpfile(), &std::fclose);
    if (!files.back()) throw std::runtime_error("cannot make a worker's temporary file");
    pid_t pid = fork();
    if (pid < 0) {
      WaitForAll(workers);
      throw std::runtime_error("cannot start a worker process");
    }
    // The child never returns from here, so it cannot go on to fork workers of its own.
    if (pid == 0) RunWorker(files.back().get(), count, jobs, worker, work);
    workers.push_back(pid);
  }
  if (!WaitForAll(workers)) throw std::runtime_error("a worker process failed");
  int read = 0;
  for (File& file : files) read += ReadShare(file.get(), count, outputs);
  if (read != count) throw std::runtime_error("the workers left items undone");
  return outputs;
}
