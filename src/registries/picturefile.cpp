/*
 * Shows, stores and copies the pictures that registry screens attach to their records.
 * showPictureFile only displays a path already stored. storeJpegAsBitmap and copyIntoFolder put a
 * chosen file into a folder and report what they did through a small result struct instead of
 * raising dialogs. folderWithSeparator joins folder and name for both.
 */
#include "registries/picturefile.h"

#include <QPixmap>

#include <QLabel>

#include "core/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace kav {

void showPictureFile(QLabel *label, const QString &path, Dialogs &dialogs, bool reportMissing)
{
    // Clearing first means a blank or unreadable path leaves the label empty instead of showing
    // the previous picture.
    label->clear();
    if (path.trimmed().isEmpty())
        return;
    const QPixmap picture(path);
    if (picture.isNull()) {
        if (reportMissing)
            dialogs.showError(QStringLiteral("Não foi possível abrir a imagem \"%1\".").arg(path));
        return;
    }
    label->setPixmap(picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString folderWithSeparator(const QString &folder)
{
    // An empty folder stays empty, so the name appended to it is taken relative to the working
    // directory.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

StoredPicture storeJpegAsBitmap(const QString &chosen, const QString &folder,
                                const QDateTime &at)
{
    // The format is forced, so any file that is not JPEG data fails here whatever its extension.
    QImageReader reader(chosen, "jpeg");
    const QImage picture = reader.read();
    if (picture.isNull())
        return {{}, QStringLiteral("Não foi possível ler \"%1\" como imagem JPEG.").arg(chosen)};
    const QString path = folderWithSeparator(folder)
                         + at.toString(QStringLiteral("ddMMyyyy_hhmmss"))
                         + QStringLiteral(".bmp");
    // The picture is converted to 32-bit RGB before it is written as a bitmap.
    if (!picture.convertToFormat(QImage::Format_RGB32).save(path, "BMP"))
        return {{}, QStringLiteral("Não foi possível gravar \"%1\".").arg(path)};
    return {path, {}};
}

CopiedPicture copyIntoFolder(const QString &chosen, const QString &folder)
{
    CopiedPicture copied;
    copied.fileName = QFileInfo(chosen).fileName();
    const QString target = folderWithSeparator(folder) + copied.fileName;
    // An existing file of that name is neither compared nor replaced; error stays empty, so the
    // caller treats it as usable.
    if (QFileInfo::exists(target)) {
        copied.alreadyThere = true;
        return copied;
    }
    if (!QFile::copy(chosen, target))
        copied.error = QStringLiteral("Não foi possível copiar \"%1\" para \"%2\".")
                           .arg(chosen, folderWithSeparator(folder));
    return copied;
}

} // namespace kav
