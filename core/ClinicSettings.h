#pragma once

#include <QString>

#include <array>

namespace quorvia {

class RecordView;

/// The single row of Theme: the clinic's name, address, six contact lines and the logo flag.
struct ClinicSettings {
    qint64 id = 0;
    int th = 0;
    bool check1 = false; // reports show the clinic logo
    QString name;
    QString adress;
    std::array<QString, 6> t; // T1 … T6: e-mail, Telegram, Instagram, web site, Twitter, telephone

    static ClinicSettings fromView(const RecordView& view);
    /// Sets the name, address, contact and flag columns of the view's current row.
    void to(RecordView& view) const;
    /// Sets the name, address and contact columns only.
    void detailsTo(RecordView& view) const;

    /// The non-empty contact lines, each followed by CR LF.
    QString contactText() const;
};

} // namespace quorvia
