#pragma once

#include <QString>

// The fixed texts of the document export, exactly as the clinic sees them.

namespace quorvia::wordexporttexts {

using namespace Qt::StringLiterals;

// The "document created" message: first part, four line breaks, last part.
inline const QString CreatedFirst = u": فايل شما"_s;
inline const QString CreatedLast = u". ساخته شد"_s;
inline const QString MessageTitle = u"پيام"_s;

// When the document cannot be written: the first line, then the path, then the reason.
inline const QString NotCreated = u"فايل زير ساخته نشد:"_s;
inline const QString FolderMissing = u"پوشه اين فايل وجود ندارد."_s;
inline const QString ReadOnly = u"اين فايل فقط خواندني است."_s;
inline const QString WriteFailed = u"امکان نوشتن در اين مسير نيست."_s;
inline const QString EarlierKept = u"فايل قبلي تغيير نکرد."_s;
// Added to the "document created" message when no program opened the document.
inline const QString NoViewer = u"برنامه اي براي باز کردن اين فايل پيدا نشد."_s;

} // namespace quorvia::wordexporttexts
