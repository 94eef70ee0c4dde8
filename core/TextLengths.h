#pragma once

#include <QStringView>

/// The longest text each text field of the records takes from the program's text boxes, in
/// characters: as long as the field's use needs, the same whichever store holds the records.
namespace quorvia::TextLength {

// A subject (`IDE`).
inline constexpr int Code = 30;
inline constexpr int Name = 50; ///< first name, last name
inline constexpr int Education = 50;
inline constexpr int Choice = 10; ///< gender, marital status (typed in the test and scoring windows)
inline constexpr int Age = 3;
inline constexpr int Date = 10; ///< 1405/09/24
inline constexpr int Time = 20;
inline constexpr int Group = 1; ///< A … G

// The clinic (`Theme`).
inline constexpr int ClinicName = 100;
inline constexpr int Address = 255;
inline constexpr int Email = 254;   ///< the longest address mail carries
inline constexpr int Contact = 100; ///< Telegram, Instagram, Twitter
inline constexpr int Site = 255;
inline constexpr int Phone = 50;

// A question text (`QUS`): what the test window can show whole.
inline constexpr int Question = 400;

/// The length of a subject's identity column (`IDE`), by its name; 0 for a column that is no text.
int ofIdentity(QStringView column);
/// The length of a clinic contact line `T1` … `T6` by its index 0 … 5.
int ofContact(int index);

} // namespace quorvia::TextLength
