#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace quorvia {

/// Number of items in the questionnaire (1 … 75) and of scales (0 … 14).
inline constexpr int ItemCount = 75;
inline constexpr int ScaleCount = 15;
inline constexpr int ItemsPerScale = 5;

/// Lowest and highest response value; a stored response is one digit in this range.
inline constexpr int MinResponse = 1;
inline constexpr int MaxResponse = 6;

/// Caption of response value 1 … 6, as the test window shows it; empty outside the range.
QString responseCaption(int value);

/// One row of the scale table: the scale's code, its score column in IDE, its first item, and
/// the wording each place prints it with.
struct ScaleInfo {
    int index;
    QStringView code;
    QStringView scoreColumn;
    QStringView caption;      // scoring window and detailed-scores report
    QStringView chartCaption; // chart window
    QStringView sheetCaption; // score sheet
    QStringView exportPrefix; // document export line prefix

    constexpr int firstItem() const { return index * ItemsPerScale + 1; }
    constexpr int lastItem() const { return index * ItemsPerScale + ItemsPerScale; }
};

/// The fifteen scales in storage order.
const std::array<ScaleInfo, ScaleCount>& ScaleTable();

/// Scale index 0 … 14 of item 1 … 75; -1 outside that range.
constexpr int scaleOfItem(int item)
{
    return item >= 1 && item <= ItemCount ? (item - 1) / ItemsPerScale : -1;
}

/// Numeric value of a stored response text: its leading decimal number, 0 when it is empty or
/// does not start with a digit (leading blanks are skipped).
int responseValue(const QString& stored);

/// True for a response of 5 or 6.
bool isHighResponse(const QString& stored);

/// Sum of the five responses of scale k; empty items count 0. `answers[i - 1]` is item i.
int scaleScore(int k, const std::array<QString, ItemCount>& answers);

} // namespace quorvia
