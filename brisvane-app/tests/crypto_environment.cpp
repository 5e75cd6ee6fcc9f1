#include <gtest/gtest.h>
#include <openssl/err.h>

namespace brisvane::app {
namespace {

// OpenSSL frees a thread's error state only if that state's thread-local key comes after the key that runs
// the clean-up. Unlike the program, the tests stop SDL again and again, which frees an early key for the
// error state to take. So OpenSSL gets its keys before SDL first starts.
class CryptoEnvironment : public ::testing::Environment {
    void SetUp() override { ERR_clear_error(); }
};

const auto* const ENVIRONMENT = ::testing::AddGlobalTestEnvironment(new CryptoEnvironment);

}  // namespace
}  // namespace brisvane::app
