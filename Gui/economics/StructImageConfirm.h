#pragma once
// The picture of a structure: ImageItem draws one picture centred in its rectangle; the confirm
// StructImageConfirm lets the user choose the picture file and shows it. The inventory keeps only
// the file's path; the picture is read each time the confirm opens or a file is chosen, by the
// image readers alone (the path is never handed to anything else).

#include "WindowBases.h"

#include <QImage>

#include <memory>

namespace kit {
class FileChooser;
}

class ImageItem : public QWidget {
    Q_OBJECT
public:
    explicit ImageItem(QWidget* parent = nullptr);
    // Puts an ImageItem in place of the window's item of the tag; kit::Failure when there is none.
    static ImageItem* FromTag(kit::Window* window, const QString& tag);

    // The picture shown; a null image shows none.
    void SetImage(const QImage& image);
    const QImage& GetImage() const { return m_image; }
    bool HasImage() const { return !m_image.isNull(); }

    // With a picture its size plus 2 each way, else the item's own; at least 400 by 300.
    QSize sizeHint() const override;

protected:
    // The picture centred in the rectangle, then the rectangle's outline.
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

// The picture of the file, tried with the readers in this order: GIF, portable bitmap (PBM, PGM,
// PPM), X bitmap, Windows bitmap, Windows icon (its first icon); a null image when none reads it.
QImage readStructurePicture(const QString& path);

class StructImageConfirm : public Confirm {
    Q_OBJECT
public:
    StructImageConfirm();
    ~StructImageConfirm() override;

    void LoadInit(QWidget* form) override;
    // The picture of the file read and shown (none without a file or when no reader takes it),
    // then the confirm's opening.
    void Open() override;
    // Accepts with a picture file; without one, beeps and refuses.
    int Accept() override;

    // The picture file: an empty text drops it.
    void SetImageFile(const QString& path);
    QString GetImageFile() const { return m_file; }
    ImageItem* GetImageItem() const { return m_image; }

    // ---- The commands (each answers 1) --------------------------------------------------------
    // The file chooser ("PickImage", the type "GIF" of "Image Types"); a chosen file becomes the
    // picture file and shows at once.
    int Import();
    int ClearCmd();

private:
    void ShowPicture();

    QString m_file;
    std::unique_ptr<kit::FileChooser> m_chooser;
    ImageItem* m_image = nullptr;
};
