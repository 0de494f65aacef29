// Sets an environment variable for the life of a scope; the library reads
// ORVANE_NUM_THREADS and ORVANE_SIMD at every call.
#ifndef ORVANE_TESTS_SIMPLEX_SCOPED_ENV_H
#define ORVANE_TESTS_SIMPLEX_SCOPED_ENV_H

#include <cstdlib>
#include <string>

namespace lptest {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    const char* old = std::getenv(name);
    hadOld = old != nullptr;
    if (hadOld) oldValue = old;
    set(value);
  }
  ~ScopedEnv() { set(hadOld ? oldValue.c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const char* value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value == nullptr ? "" : value);
#else
    if (value == nullptr) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value, 1);
    }
#endif
  }

  std::string name;
  std::string oldValue;
  bool hadOld = false;
};

}  // namespace lptest

#endif
