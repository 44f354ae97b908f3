// The questions before a logger's readings could be lost, as the user sees and answers them.
#include "dialogs/logger_questions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vl;

namespace {

// What a message box showed before it was answered.
struct Seen {
    QString objectName, text;
    QStringList buttons;
};

// Presses the named button (empty: Escape) of the next box and keeps what it showed.
void pressWhenShown(Seen &seen, const char *button) {
    // The box exists only inside the blocking ask call, so the timer polls every 10 ms from that
    // call's modal loop; it lives on the heap and deletes itself later because it outlasts this
    // function.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Nothing modal yet: try again on the next timeout.
        if (!box)
            return;
        // Stopped at once so a later timeout cannot answer the same box a second time.
        poll->stop();
        poll->deleteLater();
        seen.objectName = box->objectName();
        seen.text = box->text();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        if (!*button) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // Buttons are found by object name, the LoggerQuestions constants; a name with no button
        // rejects the box.
        if (auto *b = box->findChild<QAbstractButton *>(QLatin1String(button)))
            b->click();
        else
            box->reject();
    });
    poll->start();
}

} // namespace

TEST(LoggerQuestions, UnsavedReadingsNameTheCountAndOfferThreeAnswers) {
    const struct {
        const char *button;
        UnsavedReadingsAnswer answer;
    } cases[] = {
        {LoggerQuestions::kDownloadFirst, UnsavedReadingsAnswer::DownloadFirst},
        {LoggerQuestions::kWriteAnyway, UnsavedReadingsAnswer::WriteAnyway},
        {"", UnsavedReadingsAnswer::Cancel},
    };
    for (const auto &c : cases) {
        Seen seen;
        pressWhenShown(seen, c.button);
        // The count must appear in the question's text.
        EXPECT_EQ(LoggerQuestions::askUnsavedReadings(nullptr, 2885), c.answer) << c.button;
        EXPECT_EQ(seen.objectName, LoggerQuestions::kUnsavedReadings);
        EXPECT_TRUE(seen.text.contains(QStringLiteral("2885"))) << seen.text.toStdString();
        // Three buttons, of which only two have their text checked.
        EXPECT_EQ(seen.buttons.size(), 3);
        EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Download First")));
        EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Write Anyway")));
    }
}

TEST(LoggerQuestions, DiscardOnlyByItsButton) {
    const struct {
        const char *button;
        bool discard;
    } cases[] = {
        {LoggerQuestions::kDiscard, true},
        {LoggerQuestions::kSaveAgain, false},
        {"", false}, // Escape keeps the test
    };
    for (const auto &c : cases) {
        Seen seen;
        pressWhenShown(seen, c.button);
        EXPECT_EQ(LoggerQuestions::askDiscardDownload(nullptr), c.discard) << c.button;
        EXPECT_EQ(seen.objectName, LoggerQuestions::kDiscardDownload);
        EXPECT_EQ(seen.text, QStringLiteral("Discard the downloaded test?"));
        EXPECT_EQ(seen.buttons.size(), 2);
        EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Save…")));
        EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Discard")));
    }
}
