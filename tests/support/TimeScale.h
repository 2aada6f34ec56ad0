// How much slower the test programs run in this build: the ThreadSanitizer build is an
// unoptimised one whose every memory access is checked (ten times slower and more on a
// loaded machine), the AddressSanitizer one about twice. Tests whose limits are times
// the code waits out (time-outs, a peer's pause) stretch them by this factor; limits that
// guard against a wait without end keep their meaning.
#ifndef ZORVA_TESTS_SUPPORT_TIMESCALE_H
#define ZORVA_TESTS_SUPPORT_TIMESCALE_H

#if defined(__SANITIZE_THREAD__)
#define ZORVA_TEST_TSAN 1
#elif defined(__SANITIZE_ADDRESS__)
#define ZORVA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZORVA_TEST_TSAN 1
#elif __has_feature(address_sanitizer)
#define ZORVA_TEST_ASAN 1
#endif
#endif

namespace TestTime {

#if defined(ZORVA_TEST_TSAN)
constexpr int kScale = 4;
#elif defined(ZORVA_TEST_ASAN)
constexpr int kScale = 2;
#else
constexpr int kScale = 1;
#endif

}  // namespace TestTime

#endif  // ZORVA_TESTS_SUPPORT_TIMESCALE_H
