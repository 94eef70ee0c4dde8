#pragma once

#include <QString>

// Why a database or quorvia.ini cannot be used, as the start and the backup window say it.

namespace quorvia::databasetexts {

using namespace Qt::StringLiterals;

// %1: the database file, %2: why it cannot be used.
inline const QString FileUnusable = u"فايل بانک اطلاعات «%1» قابل استفاده نيست: %2.\n"
                                    u"به اين فايل دست زده نشد و برنامه بسته مي شود."_s;
// %1: the server (database, host and port), %2: why it cannot be used.
inline const QString ServerUnusable = u"بانک اطلاعات روي سرور «%1» قابل استفاده نيست: %2.\n"
                                      u"به بانک اطلاعات دست زده نشد و برنامه بسته مي شود."_s;
// %1: quorvia.ini, %2: why it cannot be used.
inline const QString SettingsUnusable = u"فايل «%1» قابل استفاده نيست: %2.\n"
                                        u"به بانک اطلاعات دست زده نشد و برنامه بسته مي شود."_s;

// The reasons (%2 above).
inline const QString NotPlaced = u"فايل جديد در جاي خود قرار نگرفت"_s;
inline const QString NotAFile = u"اين يک فايل نيست"_s;
inline const QString ReadOnly = u"اين فايل فقط خواندني است"_s;
inline const QString NoServerDriver = u"راه انداز PostgreSQL برنامه نصب نيست"_s;
// The server was not reached or refused the login; %1: the server (database, host and port).
// What to do comes first, in Persian; the server's own words follow on lines of their own.
inline const QString ServerUnreachable =
    u"بانک اطلاعات روي سرور «%1» در دسترس نيست: اتصال به سرور برقرار نشد.\n"
    u"به بانک اطلاعات دست زده نشد و برنامه بسته مي شود. به مسئول شبکه خبر دهيد و نام سرور بالا را به او "
    u"بگوييد تا روشن بودن سرور، راه اين رايانه به آن و اجازه ورود شما را بررسي کند."_s;

// What the check of the tables found.
inline const QString NotADatabase = u"اين فايل بانک اطلاعات نيست"_s;
inline const QString ServerUnreadable = u"اين بانک اطلاعات خواندني نيست"_s;
// %1: the table.
inline const QString NotATable = u"%1 در آن يک جدول نيست"_s;
inline const QString TableMissing = u"جدول %1 در آن نيست"_s;
// %1: the column, %2: the table.
inline const QString ColumnMissing = u"ستون %1 در جدول %2 نيست"_s;
inline const QString SettingsRowMissing = u"رديف تنظيمات در جدول Theme نيست"_s;

// What is wrong with quorvia.ini (%1 or %2: its name).
inline const QString SettingsUnreadable = u"فايل %1 خواندني نيست"_s;
// %1: the driver as written.
inline const QString UnknownDriver = u"نوع بانک اطلاعات «%1» در فايل %2 شناخته نيست"_s;
inline const QString PasswordInFile = u"گذرواژه در فايل %1 نگه داشته نمي شود؛ آن را در فايل گذرواژه "
                                      u"PostgreSQL (pgpass) بگذاريد و از اين فايل پاک کنيد"_s;
// %1: the port as written.
inline const QString BadPort = u"درگاه «%1» در فايل %2 درست نيست"_s;
// %1: the sslmode as written.
inline const QString UnknownSslMode = u"sslmode «%1» در فايل %2 شناخته نيست"_s;

} // namespace quorvia::databasetexts
