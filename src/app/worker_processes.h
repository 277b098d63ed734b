// Independent pieces of work shared out to worker processes: each process runs every jobs-th
// item and hands its text back through a temporary file. Processes rather than threads because
// a scene and its singletons belong to the one thread of their process.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The outputs of work(0) to work(count - 1), in order. jobs <= 1 runs them all in this process.
// Throws std::runtime_error when a worker cannot be started, fails or writes something unreadable.
std::vector<std::string> RunInWorkers(int count, int jobs,
                                      const std::function<std::string(int)>& work);
