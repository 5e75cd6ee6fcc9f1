// A profile list of growing length, and the TOML parser alone as the peer of loading it.

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "brisvane/config/folder_tree.hpp"
#include "brisvane/config/folders.hpp"
#include "brisvane/config/profile.hpp"
#include "toml_library.hpp"

using namespace brisvane::config;

namespace {

// Measures work on profile lists of a given size. make_sample builds a list and its serialized
// text, measure does so once before the timed rounds, and each benchmark passes it a lambda that
// takes the sample by reference. Whatever the lambda returns goes to DoNotOptimize, so that the
// compiler cannot drop the work.
struct Sample {
    ProfileList list;
    std::string text;
};

// Ten profiles a folder, in no useful order; every tenth has a forward.
Sample make_sample(std::int64_t count) {
    ProfileList list;
    for (std::int64_t i = 0; i < count; ++i) {
        // The prime 7919 shares no factor with the folder counts used here, so each folder gets
        // exactly ten profiles: 500 profiles make 50 folders, and profiles 1 and 2 land in 19 and
        // 38. The count must be at least 10, or this divides by zero.
        const std::int64_t folder = i * 7919 % (count / 10);
        list.profiles.push_back({.name = fmt::format("Server {}", i),
                                 .folder = fmt::format("Site {}/Rack {}", folder % 20, folder),
                                 .host = fmt::format("host{}.example.org", i),
                                 .user = "admin"});
        if (i % 10 == 0) list.profiles.back().forwards = {{.target_host = "localhost", .target_port = 80}};
    }
    list.folder_order = list.folders = build_folder_tree(list);
    std::string text = serialize_profile_list(list).value();
    return {std::move(list), std::move(text)};
}

template <class Work>
void measure(benchmark::State& state, Work work) {
    Sample sample = make_sample(state.range());
    for ([[maybe_unused]] auto round : state) benchmark::DoNotOptimize(work(sample));
}

void parse(benchmark::State& state) {
    measure(state, [](Sample& sample) { return toml::parse(sample.text).table().size(); });
}

void load(benchmark::State& state) {
    measure(state, [](Sample& sample) { return read_profile_list("profiles.toml", sample.text).value(); });
}

void save(benchmark::State& state) {
    measure(state, [](Sample& sample) {
        // This works on the shared sample, so later rounds start from the list that earlier ones
        // left.
        tidy_folders(sample.list);
        // Adding the sizes makes the result depend on both calls.
        return validate_profile_list(sample.list).size() + serialize_profile_list(sample.list).value().size();
    });
}

void list(benchmark::State& state) {
    measure(state, [](Sample& sample) { return make_folder_tree(sample.list); });
}

void search(benchmark::State& state) {
    measure(state, [](Sample& sample) { return search_profiles_by_rank(sample.list.profiles, "server"); });
}

}  // namespace

BENCHMARK(parse)->Arg(5000);
BENCHMARK(load)->Arg(500)->Arg(5000)->Arg(50'000);
BENCHMARK(save)->Arg(500)->Arg(50'000);
BENCHMARK(list)->Arg(500)->Arg(50'000);
BENCHMARK(search)->Arg(500)->Arg(50'000);
