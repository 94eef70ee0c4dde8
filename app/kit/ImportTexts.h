#pragma once

#include <QString>

// What an import from an old installation's (Access) databases says: why nothing was imported,
// and the summary of what was.

namespace quorvia::importtexts {

using namespace Qt::StringLiterals;

// Why nothing was imported.
inline const QString NotJet = u"فايل قديمي بانک اطلاعات اکسس 97 تا 2003 نيست"_s;
inline const QString NoHelper = u"برنامه خواندن فايل هاي اکسس (quorviajet) کنار برنامه پيدا نشد"_s;
inline const QString Damaged = u"فايل قديمي آسيب ديده است و خوانده نشد"_s;
// %1: the file in the way of the new database.
inline const QString TemporaryLeft = u"فايل موقت «%1» پاک نشد"_s;
// %1: the table.
inline const QString TableMissing = u"در فايل قديمي جدول %1 نيست"_s;
// %1: the table, %2: the column.
inline const QString ColumnMissing = u"در جدول %1 فايل قديمي ستون %2 نيست"_s;
// %1: the copy of the old file that was to be kept.
inline const QString KeptCopyNotMade = u"نسخه فايل قديمي «%1» ساخته نشد"_s;
// %1: the database the new one was to replace.
inline const QString NotPlaced = u"بانک اطلاعات تازه به جاي «%1» گذاشته نشد"_s;

// The summary: counts, then each row not taken.
inline const QString Subjects = u"آزمودني ها: %1"_s;
inline const QString AnswerRows = u"رديف هاي پاسخ: %1"_s;
inline const QString QuestionTexts = u"متن سؤال ها: %1"_s;
inline const QString ClinicMoved = u"مشخصات کلينيک منتقل شد."_s;
inline const QString KeptAs = u"فايل هاي قديمي با اين نام ها نگه داشته شدند:"_s;
inline const QString RowsLeft = u"%1 رديف منتقل نشد:"_s;
inline const QString SubjectRow = u"آزمودني"_s;
inline const QString AnswerRow = u"رديف پاسخ"_s;
inline const QString QuestionRow = u"سؤال"_s;
inline const QString NoCodeGiven = u"بدون کد"_s;
inline const QString Code = u"کد «%1»"_s;
// %1: subject, answer row or question, %2: its code, %3: why it was left out.
inline const QString RowLeft = u"%1 با %2: %3."_s;
inline const QString MoreRowsLeft = u"و %1 رديف ديگر."_s;

// Why a row was left out.
inline const QString NoCode = u"کد آزمودني خالي است"_s;
inline const QString SubjectTwice = u"اين کد پيش از اين براي آزمودني ديگري آمده است"_s;
// %1: the score column, %2: what it holds.
inline const QString ScoreNotNumber = u"نمره %1 «%2» عدد نيست"_s;
inline const QString AnswersTwice = u"براي اين کد پيش از اين رديف پاسخ آمده است"_s;
// %1: the item, %2: the answer.
inline const QString BadResponse = u"پاسخ سؤال %1 «%2» است و بايد يکي از اعداد 1 تا 6 يا خالي باشد"_s;
inline const QString BadItemNumber = u"شماره سؤال بايد يکي از 1 تا 75 و يک بار باشد"_s;

} // namespace quorvia::importtexts
