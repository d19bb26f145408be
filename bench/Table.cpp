/*
 * Turns the collected rows into text in two forms: padded columns for the console and a pipe table
 * for Markdown. Both go through Cells, which fixes the column order that kHeadings and the
 * Markdown header line also follow, so a new column has to be added in all three. The number
 * helpers at the end produce cell strings and keep no state.
 */
#include "Table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

namespace bench {

namespace {

constexpr std::array<const char*, 6> kHeadings = {"Case", "", "Engine", "Reference", "Ratio", "Steal"};

std::array<std::string, 6> Cells(const Row& row) {
    return {row.group, row.name, row.result, row.reference, row.ratio, row.steal};
}

} // namespace

std::string Table::Text() const {
    // Widths start at the headings and grow to the longest cell, so the padding subtraction below
    // cannot drop under zero.
    std::array<std::size_t, 6> widths{};
    for (std::size_t column = 0; column < widths.size(); ++column)
        widths[column] = std::string(kHeadings[column]).size();
    for (const Row& row : rows) {
        const auto cells = Cells(row);
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], cells[column].size());
    }
    std::ostringstream text;
    auto line = [&](const std::array<std::string, 6>& cells) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            text << cells[column] << std::string(widths[column] - cells[column].size(), ' ');
            text << (column + 1 < cells.size() ? "  " : "\n");
        }
    };
    line({kHeadings[0], kHeadings[1], kHeadings[2], kHeadings[3], kHeadings[4], kHeadings[5]});
    for (const Row& row : rows)
        line(Cells(row));
    return text.str();
}

std::string Table::Markdown() const {
    std::ostringstream text;
    text << "| Case | | Engine | Reference | Ratio | Steal |\n|---|---|---|---|---|---|\n";
    for (const Row& row : rows) {
        for (const std::string& cell : Cells(row))
            text << "| " << cell << " ";
        text << "|\n";
    }
    return text.str();
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string Count(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Works from the right so earlier insertions don't shift later positions: 1234567 gets a comma
    // at 4, then at 1, giving 1,234,567; three digits start at 0 and get none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return (value < 0 ? "-" : "") + digits;
}

std::string StealText(double percent) {
    return Fixed(percent, 1) + " %";
}

} // namespace bench
