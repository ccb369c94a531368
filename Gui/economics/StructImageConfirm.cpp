/*
 * Draws a picture in a widget and lets the user pick the file it comes from. The confirm holds
 * just a path: Import replaces it, ClearCmd empties it, and ShowPicture turns it into an image
 * through readStructurePicture and hands that to the ImageItem. The caller sets the path before
 * the confirm opens, because Open reads the file.
 */
#include "StructImageConfirm.h"

#include "FileChooser.h"
#include "KitFailure.h"
#include "Messages.h"
#include "Notices.h"

#include "HostWindows.h"

#include <QImageReader>
#include <QPainter>

// ---- The picture item ------------------------------------------------------------------------------

ImageItem::ImageItem(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

ImageItem* ImageItem::FromTag(kit::Window* window, const QString& tag)
{
    // The cast relies on ReplaceItem answering the very item it was handed.
    return static_cast<ImageItem*>(window->ReplaceItem(tag, new ImageItem()));
}

void ImageItem::SetImage(const QImage& image)
{
    m_image = image;
    // The size hint depends on the picture, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize ImageItem::sizeHint() const
{
    const QSize natural = HasImage() ? m_image.size() + QSize(2, 2) : QWidget::sizeHint();
    // Each side is raised on its own: a 500 by 100 picture gives 502 by 102, then 502 by 300.
    return natural.expandedTo(QSize(400, 300));
}

void ImageItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (HasImage()) {
        // The picture keeps its natural size; one larger than the widget is cut off evenly around
        // its centre.
        QRect place(QPoint(0, 0), m_image.size());
        place.moveCenter(rect().center());
        painter.drawImage(place, m_image);
    }
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline falls just outside the right and bottom edges unless the rectangle is
    // made one smaller.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QImage readStructurePicture(const QString& path)
{
    if (path.isEmpty()) return {};
    // The readers in the order of attempts; each is asked alone, so a file is read only as one of
    // these picture formats.
    static const char* const kReaders[] = {"gif", "pbm", "pgm", "ppm", "xbm", "bmp", "ico"};
    for (const char* format : kReaders) {
        QImageReader reader(path, format);
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        QImage picture;
        // An icon file holds several pictures; the first is taken.
        if (reader.read(&picture) && !picture.isNull()) return picture;
    }
    return {};
}

// ---- The confirm ------------------------------------------------------------------------------------

StructImageConfirm::StructImageConfirm() = default;
// Defined here, where FileChooser is a complete type, as the unique_ptr needs to delete it.
StructImageConfirm::~StructImageConfirm() = default;

void StructImageConfirm::LoadInit(QWidget* form)
{
    Confirm::LoadInit(form);
    m_image = ImageItem::FromTag(this, "Image");
    InstallCommands({
        {"Import", [this](kit::Window&) { return Import(); }, {}},
        {"ClearCmd", [this](kit::Window&) { return ClearCmd(); }, {}},
    });
    m_file.clear();
    m_chooser.reset();
}

void StructImageConfirm::SetImageFile(const QString& path) { m_file = path; }

void StructImageConfirm::ShowPicture() { m_image->SetImage(readStructurePicture(m_file)); }

void StructImageConfirm::Open()
{
    ShowPicture();
    Confirm::Open();
}

int StructImageConfirm::Accept()
{
    if (m_file.isEmpty()) {
        kit::beep();
        return 0;
    }
    return Confirm::CanClose(1);
}

int StructImageConfirm::Import()
{
    try {
        // Made at the first use and kept; when making it fails the pointer stays empty, so the
        // next Import tries again.
        if (!m_chooser) m_chooser = std::make_unique<kit::FileChooser>("GIF", "Image Types");
    } catch (const kit::Failure& failure) {
        showMessageBox(this, "ZEB Error", QString::fromStdString(failure.what()));
        return 1;
    }
    m_chooser->SetMode(kit::FileChooser::Mode::OpenFile);
    m_chooser->SetTitle(messageText("PickImage"));
    const QString chosen = m_chooser->Run(this);
    // No choice leaves the former file and its picture in place.
    if (chosen.isEmpty()) return 1;
    m_file = chosen;
    ShowPicture();
    return 1;
}

int StructImageConfirm::ClearCmd()
{
    m_file.clear();
    m_image->SetImage({});
    return 1;
}
