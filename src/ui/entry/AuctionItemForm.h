#pragma once

#include <QDialog>
#include <memory>

class AuctionDummy;
class PageFetcher;
class QComboBox;
class QLineEdit;
class QPushButton;

// The add-item dialog: an item's address, picked from the browser windows' addresses or pasted
// in, and an optional monitored bid. OK reads the item's page with the dialog's own fetcher and
// appends the new item; the dialog stays open with the user's input after each message.
class AuctionItemForm : public QDialog {
    Q_OBJECT
public:
    static const QString kInvalidAddress;
    static const QString kNoPage;
    static const QString kInternalError;

    AuctionItemForm(AuctionDummy& app, std::unique_ptr<PageFetcher> transfer,
                    QWidget* parent = nullptr);
    ~AuctionItemForm() override;

    QComboBox* Location() const { return m_location; }
    QLineEdit* Bid() const { return m_bid; }

    void OkButton_Click();
    void CancelButton_Click();

protected:
    // Neither Enter nor Escape answers the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void addItem();
    void exclaim(const QString& text);

    AuctionDummy& m_app;
    std::unique_ptr<PageFetcher> m_transfer;
    QComboBox* m_location = nullptr;
    QLineEdit* m_bid = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
