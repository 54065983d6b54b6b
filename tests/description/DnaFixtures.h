#pragma once
// DNA fixtures of tests/fixtures/dna and small edits of them for table-driven cases.

#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace vemo::testing {

inline std::string readDnaFixture(const std::string& name) {
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/dna/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline plat::Dict parseDict(const std::string& text) {
    auto value = plat::parseJson(std::string_view(text));
    EXPECT_TRUE(value && value->asDict()) << text;
    return value && value->asDict() ? *value->asDict() : plat::Dict{};
}

// The fixture with `edit` applied to its root object, written back as JSON text.
inline std::string editedDna(const std::string& fixture, const std::function<void(plat::Dict&)>& edit) {
    plat::Dict root = parseDict(readDnaFixture(fixture));
    edit(root);
    return plat::writeJsonString(plat::Any(std::move(root))).value_or("");
}

// A member of a member: root["a"]["b"] as a Dict to edit.
inline plat::Dict& dictAt(plat::Dict& dict, const std::string& key) {
    plat::Dict* inner = dict[key].asDict();
    if (!inner) {
        dict[key] = plat::Any(plat::Dict{});
        inner = dict[key].asDict();
    }
    return *inner;
}

}  // namespace vemo::testing
