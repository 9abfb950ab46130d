// Exhaustive proof that the engine's fast float math gives the library's
// results: every non-negative float (and -0) through the power, every float in
// [-pi, pi] (pi as a float, so [-pi, pi) and both ends) through the sine,
// once in the default floating-point mode and once with flush-to-zero and
// denormals-are-zero as the audio path runs. Reports per function and mode the
// count of differing results (must be 0), how often the library was needed,
// and the largest relative distance seen between the approximation and the
// library's double result (against the 2^-46 bound plus the library's error).
//
// Usage: exact-float-math-check [--threads N]   (default 2; exit status 1 on
// any difference). Takes minutes: it is not part of the test command.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "plugin/engine/denormal_guard.h"
#include "plugin/engine/exact_float_math.h"

namespace {

namespace efm = corvane::exact_float_math;

struct Range {
    std::uint32_t first, last;  // float bit patterns, inclusive
};

struct Function {
    const char* name;
    std::vector<Range> domain;
    float (*fast)(float);
    double (*library)(double);
    double (*approximation)(double);
    bool (*approximated)(double);  // whether the fast path approximates this argument
};

struct Tally {
    std::uint64_t checked = 0, differences = 0, fallbacks = 0;
    double maxRelativeDistance = 0.0;
    void add(const Tally& t) {
        checked += t.checked;
        differences += t.differences;
        fallbacks += t.fallbacks;
        maxRelativeDistance = std::max(maxRelativeDistance, t.maxRelativeDistance);
    }
};

double libraryPower(double x) { return std::pow(x, efm::kPowerExponent); }
double librarySine(double x) { return std::sin(x); }
double powerApproximation(double x) { return efm::detail::powerApproximation(static_cast<float>(x)); }
bool powerApproximated(double x) { return x >= 0x1p-126 && x < 0x1p128; }
bool sineApproximated(double x) { return std::fabs(x) <= efm::detail::kPiFloat; }

std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

void checkChunk(const Function& fn, std::uint32_t first, std::uint32_t last, Tally& tally, std::mutex& printLock) {
    for (std::uint64_t b = first; b <= last; ++b) {
        const float x = std::bit_cast<float>(static_cast<std::uint32_t>(b));
        const double reference = fn.library(x);
        const float expected = static_cast<float>(reference);
        const float got = fn.fast(x);
        ++tally.checked;
        if (bitsOf(got) != bitsOf(expected)) {
            if (++tally.differences <= 10) {
                const std::lock_guard lock(printLock);
                std::printf("  %s(%a): fast %a, library %a\n", fn.name, static_cast<double>(x),
                            static_cast<double>(got), static_cast<double>(expected));
            }
        }
        if (fn.approximated(x)) {
            const double a = fn.approximation(x);
            float unused;
            if (!efm::detail::roundsUnambiguously(a, unused)) ++tally.fallbacks;
            if (reference != 0.0)
                tally.maxRelativeDistance =
                    std::max(tally.maxRelativeDistance, std::fabs(a - reference) / std::fabs(reference));
        }
    }
}

Tally checkFunction(const Function& fn, bool flushDenormals, int threadCount) {
    constexpr std::uint32_t kChunk = 1u << 20;
    struct Job {
        std::uint32_t first, last;
    };
    std::vector<Job> jobs;
    for (const Range& r : fn.domain)
        for (std::uint64_t b = r.first; b <= r.last; b += kChunk)
            jobs.push_back({static_cast<std::uint32_t>(b),
                            static_cast<std::uint32_t>(std::min<std::uint64_t>(b + kChunk - 1, r.last))});
    std::atomic<std::size_t> next{0};
    std::vector<Tally> tallies(threadCount);
    std::mutex printLock;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            auto work = [&] {
                for (std::size_t j; (j = next.fetch_add(1)) < jobs.size();)
                    checkChunk(fn, jobs[j].first, jobs[j].last, tallies[t], printLock);
            };
            if (flushDenormals) {
                const corvane::DenormalGuard guard;
                work();
            } else {
                work();
            }
        });
    }
    for (std::thread& th : threads) th.join();
    Tally total;
    for (const Tally& t : tallies) total.add(t);
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    int threadCount = 2;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threadCount = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--threads N]\n", argv[0]);
            return 2;
        }
    }
    const std::uint32_t piBits = bitsOf(static_cast<float>(efm::detail::kPiFloat));
    const Function functions[] = {
        {"power",
         {{0x00000000u, 0x7FFFFFFFu}, {0x80000000u, 0x80000000u}},
         efm::power,
         libraryPower,
         powerApproximation,
         powerApproximated},
        {"sine",
         {{0x00000000u, piBits}, {0x80000000u, 0x80000000u | piBits}},
         efm::sine,
         librarySine,
         efm::detail::sineApproximation,
         sineApproximated},
    };
    bool allEqual = true;
    std::printf("%d threads\n", threadCount);
    for (const bool flush : {false, true}) {
        for (const Function& fn : functions) {
            const auto start = std::chrono::steady_clock::now();
            const Tally t = checkFunction(fn, flush, threadCount);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf(
                "%-5s %-26s %llu floats, %llu differences, library needed %llu times (1 in %.0f), "
                "largest distance approximation-library 2^%.1f, %.0f s\n",
                fn.name,
                flush ? "(flush-to-zero, DAZ):" : "(default mode):", static_cast<unsigned long long>(t.checked),
                static_cast<unsigned long long>(t.differences), static_cast<unsigned long long>(t.fallbacks),
                t.fallbacks ? static_cast<double>(t.checked) / static_cast<double>(t.fallbacks) : 0.0,
                t.maxRelativeDistance > 0.0 ? std::log2(t.maxRelativeDistance) : -INFINITY, seconds);
            std::fflush(stdout);
            allEqual = allEqual && t.differences == 0;
        }
    }
    std::printf(allEqual ? "identical everywhere\n" : "DIFFERENCES FOUND\n");
    return allEqual ? 0 : 1;
}
