#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace quorvia {

/// The main window's banner kept as a file once drawn: drawing it loads three font engines and
/// fills a large gradient, a noticeable part of every start. The file is used only while it
/// was drawn at the same size, by the same drawing, with the same fonts installed; otherwise the
/// banner is drawn again and the file replaced. A file that cannot be written costs only time.
class BannerCache {
public:
    explicit BannerCache(QString filePath);

    /// The banner at `size`, read from the file when it holds one drawn from the same inputs.
    QPixmap picture(const QSize& size) const;

    /// The file beside the databases.
    static QString defaultPath();

private:
    QString m_path;
};

} // namespace quorvia
