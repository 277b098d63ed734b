#!/usr/bin/env python3
"""Latency of score reports and around-me reads on a large board, one request at a time over a
keep-alive connection to a running frostingline-server: registers some players, then reports a
random score for each in turn and reads around them, and prints p50 and p99 of each."""
import argparse
import http.client
import json
import random
import statistics
import time


def timed(connection, method, path, body=None, token=None):
    headers = {"Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    start = time.perf_counter()
    connection.request(method, path, body=body, headers=headers)
    answer = connection.getresponse()
    data = answer.read()
    took = (time.perf_counter() - start) * 1000
    if answer.status >= 300:
        raise SystemExit(f"{method} {path}: {answer.status} {data!r}")
    return took, json.loads(data)


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * share))]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--server", required=True)
    parser.add_argument("--players", type=int, default=200)
    parser.add_argument("--requests", type=int, default=2000)
    parser.add_argument("--label", default="")
    args = parser.parse_args()
    host, port = args.server.rsplit(":", 1)
    connection = http.client.HTTPConnection(host, int(port))
    random.seed(1)
    tokens = [timed(connection, "POST", "/v1/players", "{}")[1]["token"] for _ in range(args.players)]
    reports, arounds = [], []
    for i in range(args.requests):
        token = tokens[i % len(tokens)]
        score = json.dumps({"score": random.randrange(0, 1_000_000)})
        reports.append(timed(connection, "PUT", "/v1/leaderboards/total/score", score, token)[0])
        arounds.append(timed(connection, "GET", "/v1/leaderboards/total/around/me?radius=5", None, token)[0])
    for name, values in (("PUT score", reports), ("around-me", arounds)):
        print(f"{args.label:>24} {name:>10}: p50 {statistics.median(values):6.2f} ms"
              f"  p99 {percentile(values, 0.99):6.2f} ms  ({len(values)} requests)")


if __name__ == "__main__":
    main()
