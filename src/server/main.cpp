// frostingline-server: the game's leaderboard, remote tuning and analytics over HTTP.
#include <cstdio>

int main() {
  std::puts("usage: frostingline-server [--listen ADDR:PORT] [--data DIR | --database URL]");
  return 2;
}
