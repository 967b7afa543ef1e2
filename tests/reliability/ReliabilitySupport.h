#pragma once

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>

// The seed of a randomized test: HALVERN_SEED when set (to replay a failure), else a new one.
// It is printed, so every failure can be replayed.
inline uint64_t TestSeed() {
  const char* fixed = std::getenv("HALVERN_SEED");
  const uint64_t seed = fixed ? std::strtoull(fixed, nullptr, 10) : std::random_device{}();
  std::cout << "seed " << seed << (fixed ? " (HALVERN_SEED)" : "") << '\n';
  return seed;
}

// A count from the environment, or ADefault.
inline int EnvironmentCount(const char* AName, int ADefault) {
  const char* text = std::getenv(AName);
  return text ? std::atoi(text) : ADefault;
}
