// Speed of the chapter line store: appending lines the way a chapter is read (Init(10, 10), then Insert),
// and reading them back by index.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "collections/paged_collection.h"
#include "objects/pstring.h"

namespace lecterna {
namespace {

// The collection alone: every line empty (nullptr), so no string is allocated.
void BM_AppendEmptyLines(benchmark::State& state) {
    const auto lines = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        auto c = TPagedCollection::Init(10, 10);
        for (std::int32_t i = 0; i < lines; ++i) c->Insert(nullptr);
        benchmark::DoNotOptimize(c->Count);
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AppendEmptyLines)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// A chapter's load: a string per line, interleaved with the growth of the last block, and disposal.
void BM_AppendStringLines(benchmark::State& state) {
    const auto lines = static_cast<std::int32_t>(state.range(0));
    const std::string text = "The quick brown fox jumps over the lazy dog, line of a chapter.";
    for (auto _ : state) {
        auto c = TPagedCollection::Init(10, 10);
        for (std::int32_t i = 0; i < lines; ++i) c->Insert(NewStr(text));
        benchmark::DoNotOptimize(c->Count);
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AppendStringLines)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// The same strings made and disposed of in a reserved std::vector: the share of the allocator alone.
void BM_StringsAloneInAVector(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::string text = "The quick brown fox jumps over the lazy dog, line of a chapter.";
    for (auto _ : state) {
        std::vector<PString> v;
        v.reserve(lines);
        for (std::size_t i = 0; i < lines; ++i) v.push_back(NewStr(text));
        for (PString p : v) DisposeStr(p);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
}
BENCHMARK(BM_StringsAloneInAVector)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// The viewer's and the search's access: At for every index in order.
void BM_ReadAllLines(benchmark::State& state) {
    const auto lines = static_cast<std::int32_t>(state.range(0));
    auto c = TPagedCollection::Init(10, 10);
    for (std::int32_t i = 0; i < lines; ++i) c->Insert(nullptr);
    for (auto _ : state) {
        for (std::int32_t i = 0; i < c->Count; ++i) benchmark::DoNotOptimize(c->At(i));
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReadAllLines)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// Inserting at the front of a large chapter: one memory move per block and a carry per boundary.
void BM_InsertAtFront(benchmark::State& state) {
    const auto lines = static_cast<std::int32_t>(state.range(0));
    auto c = TPagedCollection::Init(lines + 1, 10);
    for (std::int32_t i = 0; i < lines; ++i) c->Insert(nullptr);
    for (auto _ : state) {
        c->AtInsert(0, nullptr);
        c->AtDelete(0);
    }
}
BENCHMARK(BM_InsertAtFront)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lecterna
