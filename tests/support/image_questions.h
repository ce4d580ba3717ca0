// Reading an image game's questions from the trace of a scripted run, and
// the keys that answer them: for scenarios that must know which country a
// run asks (a scripted run draws the same countries every time).
#pragma once
#include <string>
#include <vector>

namespace velta::testing::imagegame {

inline const std::string kRight = "Пpавильный ответ!";
inline const std::string kWrong = "Ошибочный ответ. Пpавильный ответ: ";

// The text without leading and trailing blanks.
std::string Trimmed(const std::string& s);

// One question as a run showed it: the country asked and, in the easy
// mode, the names of the list top to bottom.
struct Question {
  std::string asked;
  std::vector<std::string> offered;
};

// The questions of a run whose player always took the first name of the
// list: each verdict names the country asked, or says that the first name
// was right. `names`: the map's countries in table order (UTF-8).
std::vector<Question> QuestionsOf(const std::string& trace, const std::vector<std::string>& names);

int IndexOf(const std::vector<std::string>& names, const std::string& name);

// Keys that answer a question and dismiss the verdict: the right name, or
// another one.
std::string Answer(bool hard, const Question& q, const std::vector<std::string>& names, bool right);

// The names of `names` drawn after the first text holding `from`, in the
// order first drawn.
std::vector<std::string> NamesListedAfter(const std::string& trace, const std::string& from,
                                          const std::vector<std::string>& names);

}  // namespace velta::testing::imagegame
