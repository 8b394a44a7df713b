// The reader conversation (conversation.txt, which says its format) as the
// readers written in C++ read it, without Qt.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace apqr::conversation {

// A line: its kind, then its fields; a field left out is empty.
struct Fact {
    std::string kind;
    std::vector<std::string> fields;

    [[nodiscard]] std::string field(std::size_t i) const {
        return i < fields.size() ? fields[i] : "";
    }
};

// A step's keys, none in the first step (start-up), and the lines after them.
struct Step {
    std::vector<std::string> keys;
    std::vector<Fact> facts;
};

inline std::vector<Step> readConversation(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::vector<Step> steps(1);
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::istringstream fields(line);
        Fact fact;
        std::getline(fields, fact.kind, '\t');
        for (std::string field; std::getline(fields, field, '\t');) fact.fields.push_back(field);
        if (fact.kind == "keys") {
            // Without the key for the screen reader itself: no reader here has one.
            std::erase(fact.fields, "Insert+F11");
            const auto arrow = std::ranges::find(fact.fields, "→");
            steps.push_back({{fact.fields.begin(), arrow}, {}});
            if (arrow != fact.fields.end()) {
                steps.back().facts.push_back({"focus", {arrow + 1, fact.fields.end()}});
            }
        } else {
            steps.back().facts.push_back(fact);
        }
    }
    return steps;
}

}  // namespace apqr::conversation
