/*
 * Formats scene errors as text lines and collects them in a list of limited length beside a full
 * count.
 */
#include "platform/io/scene_error.hpp"

namespace boo {

std::string SceneError::text() const {
    std::string s = file.empty() ? std::string("(no file)") : file;
    s += ":";
    if (!node.empty()) s += " node '" + node + "'";
    if (!field.empty()) s += std::string(node.empty() ? "" : ",") + " field '" + field + "'";
    s += (node.empty() && field.empty()) ? " " : ": ";
    return s + message;
}

void SceneErrors::add(SceneError e) {
    ++total_;
    if (list_.size() < kKept) list_.push_back(std::move(e));
}

void SceneErrors::append(const SceneErrors& other) {
    for (auto& e : other.list_) add(e);
    // add() has already counted the kept errors, so only the surplus remains: with 60 errors of
    // which 50 are kept, this adds 10.
    total_ += other.total_ - other.list_.size();
}

std::string SceneErrors::summary() const {
    std::string s;
    for (auto& e : list_) {
        if (!s.empty()) s += "\n";
        s += e.text();
    }
    if (total_ > list_.size()) s += "\n… and " + std::to_string(total_ - list_.size()) + " more";
    return s;
}

}  // namespace boo
