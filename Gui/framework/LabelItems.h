#pragma once
// Label items whose title shows a unit of the open study: the title loaded from the window file
// is a template with one "%s", which the label fills each time its window opens.
//   DistanceLabelItem: "EnglishDistance" or "OtherDistance" by the study's system of units;
//   QLabelItem: "EnglishQ" or "OtherQ"; MonetaryLabelItem: the study's monetary units.

#include <QLabel>

class LabelItem : public QLabel {
    Q_OBJECT
public:
    explicit LabelItem(QWidget* parent = nullptr);
    // Sets the title, which becomes the new template.
    void SetTitle(const QString& title);
    const QString& GetTemplate() const { return m_template; }
    // Puts an object of the class in place of the label of the tag (its title the template).
    template <class T>
    static T* FromTag(QWidget* windowOrGroup, const QString& tag);

protected:
    void showEvent(QShowEvent* event) override;
    // Fills the title from the template (when a study is open); nothing by default.
    virtual void OpenItem() {}
    // Shows the template with the text in place of its "%s" (the template itself stays).
    void ShowWith(const QString& text);

private:
    QString m_template;
};

// The unit texts of a label class, shared by its live items: looked up when the first item is
// made, dropped when the last one goes.
class UnitTextCache {
public:
    UnitTextCache(const char* englishTag, const char* otherTag) : m_englishTag(englishTag), m_otherTag(otherTag) {}
    void Acquire();
    void Release();
    int LiveCount() const { return m_live; }
    const QString& English() const { return m_english; }
    const QString& Other() const { return m_other; }

private:
    const char* m_englishTag;
    const char* m_otherTag;
    int m_live = 0;
    QString m_english;
    QString m_other;
};

// A label showing the unit of the study's system from its class's pair of unit texts.
class UnitLabelItem : public LabelItem {
    Q_OBJECT
public:
    UnitLabelItem(UnitTextCache& units, QWidget* parent);
    ~UnitLabelItem() override;

protected:
    void OpenItem() override;

private:
    UnitTextCache& m_units;
};

class DistanceLabelItem : public UnitLabelItem {
    Q_OBJECT
public:
    explicit DistanceLabelItem(QWidget* parent = nullptr) : UnitLabelItem(Units(), parent) {}
    static UnitTextCache& Units();
};

class QLabelItem : public UnitLabelItem {
    Q_OBJECT
public:
    explicit QLabelItem(QWidget* parent = nullptr) : UnitLabelItem(Units(), parent) {}
    static UnitTextCache& Units();
};

class MonetaryLabelItem : public LabelItem {
    Q_OBJECT
public:
    using LabelItem::LabelItem;

protected:
    void OpenItem() override;
};

// Puts the label under the class, in place of the label of the tag.
QLabel* replaceLabel(QWidget* windowOrGroup, const QString& tag, LabelItem* replacement);

template <class T>
T* LabelItem::FromTag(QWidget* windowOrGroup, const QString& tag)
{
    return static_cast<T*>(replaceLabel(windowOrGroup, tag, new T()));
}
