// SPDX-License-Identifier: MIT
// Parsing, writing and the binary form on two generated 10 MB documents, with pugixml and
// libxml2 parsing the same bytes for comparison.
#include "platform/core/Stream.h"
#include "xml/ZRKXmlDocument.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <pugixml.hpp>

#include <string>

namespace {

using namespace zrk;

// The generators stop after the chunk that crosses 10 MiB, so each document is slightly larger
// than this.
constexpr size_t kTarget = 10 * 1024 * 1024;

// Many small elements with attributes.
const std::string& ElementsDoc() {
    // Built once on first use and shared by every benchmark that asks for it.
    static const std::string doc = [] {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n";
        // Names cycle through 977 values and prices through 1000, and each item holds one child
        // with an escaped ampersand.
        for (int i = 0; s.size() < kTarget; ++i) {
            s += "  <item id=\"" + std::to_string(i) + "\" name=\"item" + std::to_string(i % 977) +
                 "\" price=\"" + std::to_string(i % 1000) +
                 ".25\" flag=\"1\"><tag k=\"a\" v=\"b&amp;c\"/></item>\n";
        }
        return s + "</catalog>\n";
    }();
    return doc;
}

// Long runs of text, a few non-ASCII characters among them.
const std::string& TextDoc() {
    // The paragraph repeats a sentence with UTF-8 é and ï and an &amp; until it reaches 4000
    // bytes.
    static const std::string doc = [] {
        std::string para;
        while (para.size() < 4000)
            para += "Lorem ipsum dolor sit amet, consectetur adipiscing elit, caf\xC3\xA9 &amp; na\xC3\xAFve "
                    "text. ";
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n";
        for (int i = 0; s.size() < kTarget; ++i) s += "<p n=\"" + std::to_string(i) + "\">" + para + "</p>\n";
        return s + "</book>\n";
    }();
    return doc;
}

// 0 selects the element document; any other value selects the text document.
const std::string& Doc(int which) {
    return which == 0 ? ElementsDoc() : TextDoc();
}

// Loads from a stream over the string's own bytes; the same call is used below for the binary
// form.
IZRKXmlDocument ParseZrk(const std::string& bytes) {
    IZRKXmlDocument doc = NewXmlDocument();
    TPointerStream in(bytes.data(), Int64(bytes.size()));
    doc->Load(in);
    return doc;
}

void BM_Parse_Zrk(benchmark::State& state) {
    const std::string& bytes = Doc(int(state.range(0)));
    // Each iteration builds a new document and releases it, so the time per parse includes that
    // release.
    for (auto _ : state) benchmark::DoNotOptimize(ParseZrk(bytes).Get());
    // Bytes processed give a throughput figure, comparable across the three parsers.
    state.SetBytesProcessed(Int64(state.iterations()) * Int64(bytes.size()));
}

void BM_Parse_Pugixml(benchmark::State& state) {
    const std::string& bytes = Doc(int(state.range(0)));
    for (auto _ : state) {
        // Constructed inside the loop, so each parse starts from an empty document.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(Int64(state.iterations()) * Int64(bytes.size()));
}

void BM_Parse_Libxml2(benchmark::State& state) {
    const std::string& bytes = Doc(int(state.range(0)));
    for (auto _ : state) {
        // XML_PARSE_HUGE lifts libxml2's default size limits, which a 10 MB input can otherwise
        // hit.
        xmlDocPtr doc = xmlReadMemory(bytes.data(), int(bytes.size()), "bench.xml", nullptr, XML_PARSE_HUGE);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(Int64(state.iterations()) * Int64(bytes.size()));
}

void BM_Write_Zrk(benchmark::State& state) {
    // Parsed once outside the loop, so only serialization is timed.
    IZRKXmlDocument doc = ParseZrk(Doc(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(doc->SaveToBytes());
}

void BM_Write_Pugixml(benchmark::State& state) {
    pugi::xml_document doc;
    const std::string& bytes = Doc(int(state.range(0)));
    doc.load_buffer(bytes.data(), bytes.size());
    // The sink only counts bytes, so output storage adds no cost to pugixml's save.
    struct Sink : pugi::xml_writer {
        size_t n = 0;
        void write(const void*, size_t size) override { n += size; }
    };
    for (auto _ : state) {
        Sink sink;
        doc.save(sink);
        benchmark::DoNotOptimize(sink.n);
    }
}

void BM_BinarySave_Zrk(benchmark::State& state) {
    IZRKXmlDocument doc = ParseZrk(Doc(int(state.range(0))));
    // Serializes the parsed tree to the binary form each iteration, always with argument 1.
    for (auto _ : state) benchmark::DoNotOptimize(doc->SaveBinaryToBytes(1));
}

void BM_BinaryLoad_Zrk(benchmark::State& state) {
    // The binary bytes are made once from the parsed text document, and the loop then loads them
    // with the same ParseZrk path.
    const std::string bin = ParseZrk(Doc(int(state.range(0))))->SaveBinaryToBytes(1);
    for (auto _ : state) benchmark::DoNotOptimize(ParseZrk(bin).Get());
    // Reports the binary size in MiB, to set beside the text document's 10 MiB.
    state.counters["binary_MB"] = double(bin.size()) / 1048576.0;
}

// Argument 0: many small elements; 1: text-heavy.
BENCHMARK(BM_Parse_Zrk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Same two arguments as BM_Parse_Zrk, so each peer parses identical bytes.
BENCHMARK(BM_Parse_Pugixml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Libxml2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Zrk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Pugixml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinarySave_Zrk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryLoad_Zrk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// One main runs every benchmark registered in this file.
BENCHMARK_MAIN();
