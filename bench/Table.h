#pragma once
// The results: one row per case, printed as aligned text and written as Markdown.
#include <string>
#include <vector>

namespace bench {

struct Row {
    std::string group;     // "Frame", "Sprites", "Start-up", ...
    std::string name;      // what varies within the group: "N = 1,000", "sandbox", ...
    std::string result;    // the engine's figure
    std::string reference; // what it is compared with, or "-"
    std::string ratio;     // result against reference (or against the group's first row), or "-"
    std::string steal;     // the host's CPU steal during the case, percent
};

class Table {
public:
    void Add(Row row) { rows.push_back(std::move(row)); }
    const std::vector<Row>& getRows() const { return rows; }
    std::string Text() const;
    std::string Markdown() const;

private:
    std::vector<Row> rows;
};

// "12.34" with the given number of decimals.
std::string Fixed(double value, int decimals);
// "50,000".
std::string Count(long long value);
// A steal percentage for the table: "3.1 %".
std::string StealText(double percent);

} // namespace bench
