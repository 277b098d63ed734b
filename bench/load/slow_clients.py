#!/usr/bin/env python3
"""A normal client beside slow ones: opens --slow connections to a running frostingline-server
from ten loopback addresses, half trickling a header a line at a time and half a body a byte at
a time, keeps them trickling, and meanwhile times --requests plain GET /v1/config, each on a
new connection; prints p50, p99 and the largest."""
import argparse
import http.client
import socket
import statistics
import threading
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--server", required=True)
    parser.add_argument("--slow", type=int, default=1000)
    parser.add_argument("--requests", type=int, default=500)
    args = parser.parse_args()
    host, port = args.server.rsplit(":", 1)
    slow = []
    for i in range(args.slow):
        s = socket.socket()
        s.bind((f"127.0.0.{2 + i % 10}", 0))
        s.connect((host, int(port)))
        if i % 2:
            s.sendall(b"POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n")
        else:
            s.sendall(b"GET /v1/config HTTP/1.1\r\n")
        slow.append(s)
    stop = threading.Event()

    def trickle():
        while not stop.wait(1.0):
            for i, s in enumerate(slow):
                try:
                    s.sendall(b" " if i % 2 else b"X-Slow: 1\r\n")
                except OSError:
                    pass

    threading.Thread(target=trickle, daemon=True).start()
    times = []
    for _ in range(args.requests):
        start = time.perf_counter()
        connection = http.client.HTTPConnection(host, int(port), timeout=30)
        connection.request("GET", "/v1/config")
        answer = connection.getresponse()
        answer.read()
        connection.close()
        times.append((time.perf_counter() - start) * 1000)
        if answer.status != 200:
            raise SystemExit(f"GET /v1/config: {answer.status}")
    stop.set()
    times.sort()
    print(f"{args.slow} slow connections held; a normal request on a new connection: "
          f"p50 {statistics.median(times):.2f} ms  p99 {times[int(len(times) * 0.99)]:.2f} ms"
          f"  largest {times[-1]:.2f} ms  ({len(times)} requests)")


if __name__ == "__main__":
    main()
