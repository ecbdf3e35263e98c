// What one line of the results list says, read back from its text. The list holds
//   action lines      PATH, five blanks, THREAT, one blank, OUTCOME
//   system lines      "System Memory" or "System Registry", blanks, THREAT, one blank, OUTCOME
//   statistics lines  NAME, tabs, ":", two blanks, NUMBER
//   other text        the statistics' heading and rule, the blank line before them
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace app {

// {"text": the line as the list holds it, "kind": "action" | "system" | "statistic" | "text",
// and by kind: "path" or "system", "threat", "outcome"; or "name" and "value"}.
nlohmann::ordered_json ParseResultLine(const std::string& text);

} // namespace app
