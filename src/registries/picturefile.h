#pragma once

#include <QDateTime>
#include <QString>

class QLabel;

namespace kav {

class Dialogs;

// Shows the picture stored at the path in the label, scaled to fit; an empty path shows
// nothing, and a file that cannot be read is said when asked to.
void showPictureFile(QLabel *label, const QString &path, Dialogs &dialogs, bool reportMissing);

// Where a picture chosen by the user was put, or why it was not.
struct StoredPicture
{
    QString path;    // the file written (or found), empty when nothing was
    QString error;   // what went wrong, for the user; empty on success
    bool ok() const { return error.isEmpty(); }
};

// The folder with a separator at its end, since names are appended to it directly.
QString folderWithSeparator(const QString &folder);

// Reads the chosen file as a JPEG picture and writes it as a bitmap named by the moment
// ("ddMMyyyy_hhmmss.bmp") in the folder, which must exist. Nothing is written when the file
// cannot be read as a JPEG.
StoredPicture storeJpegAsBitmap(const QString &chosen, const QString &folder,
                                const QDateTime &at);

// Copies the chosen file into the folder under its own name, never overwriting. A file of that
// name already there is taken as it is (alreadyThere is then set).
struct CopiedPicture
{
    QString fileName;        // the name inside the folder
    bool alreadyThere = false;
    QString error;           // the file could not be copied for another reason
};
CopiedPicture copyIntoFolder(const QString &chosen, const QString &folder);

} // namespace kav
