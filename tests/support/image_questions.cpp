#include "tests/support/image_questions.h"

#include <algorithm>

#include "tests/support/game_run.h"

namespace velta::testing::imagegame {

std::string Trimmed(const std::string& s) {
  const auto end = s.find_last_not_of(' ');
  const auto begin = s.find_first_not_of(' ');
  return end == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

// The questions of a run whose player always took the first name: each
// verdict names the country asked, or says that the first name was right.
std::vector<Question> QuestionsOf(const std::string& trace, const std::vector<std::string>& names) {
  std::vector<Question> questions;
  std::vector<std::pair<int, std::string>> drawn;  // names drawn since the last verdict, by row
  for (const TracedText& t : TracedTexts(trace)) {
    const bool right = t.s == kRight, wrong = t.s.rfind(kWrong, 0) == 0;
    if (right || wrong) {
      std::sort(drawn.begin(), drawn.end(), [](auto& a, auto& b) { return a.first > b.first; });
      Question q;
      for (auto& [y, name] : drawn)
        if (q.offered.empty() || q.offered.back() != name) q.offered.push_back(name);
      q.asked = wrong ? t.s.substr(kWrong.size()) : (q.offered.empty() ? names[0] : q.offered[0]);
      questions.push_back(q);
      drawn.clear();
      continue;
    }
    if (t.s.find("Веpно") != std::string::npos || t.s.find("Ты был") != std::string::npos) break;
    if (std::find(names.begin(), names.end(), Trimmed(t.s)) == names.end()) continue;
    auto same = std::find_if(drawn.begin(), drawn.end(), [&](auto& d) { return d.first == t.y; });
    if (same != drawn.end()) same->second = Trimmed(t.s);
    else drawn.emplace_back(t.y, Trimmed(t.s));
  }
  return questions;
}

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

// Keys that answer a question and dismiss the verdict: the right name, or
// another one.
std::string Answer(bool hard, const Question& q, const std::vector<std::string>& names, bool right) {
  int line = 0;  // 0-based in the list
  if (hard) {
    line = IndexOf(names, q.asked);
    if (!right) line = line == 0 ? 1 : 0;
  } else {
    line = IndexOf(q.offered, q.asked);
    if (!right) line = line == 0 ? 1 : 0;
  }
  std::string keys = hard ? "key PgUp\n" : "";
  for (int i = 0; i < line; ++i) keys += "key Down\n";
  return keys + "key Enter\nkey Enter\n";
}

// The names drawn after `from`, in the order first drawn.
std::vector<std::string> NamesListedAfter(const std::string& trace, const std::string& from,
                                          const std::vector<std::string>& names) {
  std::vector<std::string> listed;
  bool after = false;
  for (const TracedText& t : TracedTexts(trace)) {
    if (t.s.find(from) != std::string::npos) after = true;
    const std::string name = Trimmed(t.s);
    if (after && std::find(names.begin(), names.end(), name) != names.end() &&
        std::find(listed.begin(), listed.end(), name) == listed.end())
      listed.push_back(name);
  }
  return listed;
}

}  // namespace velta::testing::imagegame
