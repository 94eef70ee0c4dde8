/*
 * Turns the problem values of the settings reader and of the schema check into one Persian
 * sentence each, with the offending file, value, table or column filled in. Both functions give an
 * empty string for "no problem" and for a value outside the listed cases, so a caller can test the
 * text itself.
 */
#pragma once

#include "core/SchemaProblem.h"
#include "core/StoreSettings.h"

#include <QString>

// What the administrator's tool says in Persian: what is wrong with a workstation's quorvia.ini
// or with a database's tables, in the program's own words (the tool does not link the windows).

namespace quorvia::admintexts {

using namespace Qt::StringLiterals;

inline QString settingsProblem(const StoreSettings& settings)
{
    const QString file = StoreSettings::fileName();
    const QString value = settings.problemValue();
    switch (settings.problem()) {
    case StoreSettings::Problem::None:
        return {};
    case StoreSettings::Problem::Unreadable:
        return u"فايل %1 خواندني نيست"_s.arg(file);
    case StoreSettings::Problem::UnknownDriver:
        // The two-argument form of arg() fills both places in one pass, so a value that itself
        // contains "%2" is printed as it stands. Two chained calls would substitute into it.
        return u"نوع بانک اطلاعات «%1» در فايل %2 شناخته نيست"_s.arg(value, file);
    case StoreSettings::Problem::PasswordInFile:
        return u"گذرواژه در فايل %1 نگه داشته نمي شود؛ آن را در فايل گذرواژه "
               u"PostgreSQL (pgpass) بگذاريد و از اين فايل پاک کنيد"_s.arg(file);
    case StoreSettings::Problem::BadPort:
        return u"درگاه «%1» در فايل %2 درست نيست"_s.arg(value, file);
    case StoreSettings::Problem::UnknownSslMode:
        return u"sslmode «%1» در فايل %2 شناخته نيست"_s.arg(value, file);
    }
    return {};
}

// AdminTool::needTables() relies on the empty result: it then describes a column of the wrong type
// instead, which has no sentence here.
inline QString schemaProblem(const SchemaProblem& problem)
{
    switch (problem.kind) {
    case SchemaProblem::Kind::None:
        return {};
    case SchemaProblem::Kind::NotADatabase:
        return u"اين فايل بانک اطلاعات نيست"_s;
    case SchemaProblem::Kind::Unreadable:
        return u"اين بانک اطلاعات خواندني نيست"_s;
    case SchemaProblem::Kind::NotATable:
        return u"%1 در آن يک جدول نيست"_s.arg(problem.table);
    case SchemaProblem::Kind::TableMissing:
        return u"جدول %1 در آن نيست"_s.arg(problem.table);
    case SchemaProblem::Kind::ColumnMissing:
        return u"ستون %1 در جدول %2 نيست"_s.arg(problem.column, problem.table);
    case SchemaProblem::Kind::SettingsRowMissing:
        return u"رديف تنظيمات در جدول Theme نيست"_s;
    }
    return {};
}

} // namespace quorvia::admintexts
