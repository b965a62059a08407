/*
 * Runs the file commands on a temporary folder, with a member list of paths standing in for the
 * listing they normally work on. The hooks write what the commands do into plain members, so a
 * test calls services_ and then reads refreshes_, selectedItem_, displayed_ or items_. That list
 * is a snapshot: a file made later is missing from it until ListFolder runs, directly or through
 * the refresh hook.
 */
#pragma once

#include <QDir>

#include "PicturesFixture.h"
#include "components/pictures/PictureSaving.h"
#include "fakes/ScriptedImagingDialogs.h"
#include "pictures/FileCommands.h"
#include "shared/FileTypes.h"

// The file commands over the pictures part, with the Find tab's file list
// played by a listing of the temporary folder.
class FileCommandsFixture : public PicturesFixture
{
protected:
    void SetUp() override
    {
        PicturesFixture::SetUp();
        listFolder_ = dir_.path();
        commands_ = std::make_unique<FileCommands>(CommandHooks(), *part_);
        commands_->ProvideServices(services_);
        ListFolder();
    }

    void TearDown() override
    {
        // Goes before the base tear-down, the reverse of SetUp, because the commands were built on
        // part_ and their hooks capture this fixture.
        commands_.reset();
        PicturesFixture::TearDown();
    }

    FileCommandHooks CommandHooks()
    {
        FileCommandHooks hooks;
        hooks.FileListFolder = [this] { return listFolder_; };
        hooks.RefreshFileList = [this] {
            ++refreshes_;
            ListFolder();
        };
        hooks.FileListItemCount = [this] { return static_cast<int>(items_.size()); };
        // value() returns an empty string for an index outside the list, where operator[] would
        // assert.
        hooks.FileListItemPath = [this](int index) { return items_.value(index); };
        hooks.SelectFileListItem = [this](int index) { selectedItem_ = index; };
        hooks.DisplayFile = [this](const QString& path) {
            displayed_ << path;
            if (FileClassOf(FindFileType(GetFileExt(path))) == FileClass::Picture)
                part_->LoadImage(path);
        };
        return hooks;
    }

    void ListFolder()
    {
        items_.clear();
        // An empty path means the list has no folder. Without this return QDir would take it as
        // the working folder and list that.
        if (listFolder_.isEmpty())
            return;
        QDir folder(listFolder_);
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                    QDir::DirsFirst | QDir::Name))
            items_ << folder.filePath(name);
    }

    // A TIFF file of three pages: red, green and blue.
    QString MakeThreePageTiff(const QString& name)
    {
        PictureValue picture;
        for (QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            QImage page(60, 40, QImage::Format_RGB32);
            page.fill(color);
            picture.Pages << page;
        }
        picture.BitsPerPixel = 24;
        const QString path = dir_.filePath(name);
        EXPECT_EQ(SavePicturePages(picture, path, SaveFormat::Tiff, 24, 9, true), 0);
        return path;
    }

    QString MakeFile(const QString& name, const QByteArray& bytes = "bytes")
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope, so the bytes are on disk once the path is
        // returned. A name may lead into a subfolder, which must already exist.
        file.write(bytes);
        return path;
    }

    ScriptedImagingDialogs imaging_;
    std::unique_ptr<FileCommands> commands_;
    QString listFolder_;
    QStringList items_;
    int refreshes_ = 0;
    int selectedItem_ = -1;
};
