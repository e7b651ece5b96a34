/*
 * Checks that EnterNavigation, installed on a dialog, turns Return and keypad Enter into moving
 * focus forward, clicking a focused push button, or inserting a line break in a multi-line text
 * box. In none of these cases does the dialog's default button accept. Form builds a column of
 * named widgets parented to itself, and focused() reports which of them holds focus. enter()
 * focuses one start widget per row, sends one key press, and checks where focus lands and how many
 * clicks the button got. multiLineTextGetsTheLineBreak checks that the text box received the
 * break.
 */
#include "platform/ui/enter_navigation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

// A small form in tab order; "ok" is the dialog's default button.
class Form : public QDialog {
public:
    // Widgets are created in the order the rows walk through, which also sets their tab order.
    // Navigation is installed once all of them exist.
    Form()
    {
        auto* layout = new QVBoxLayout(this);
        add<QLineEdit>(layout, "nome");
        add<QLineEdit>(layout, "cidade");
        add<QSpinBox>(layout, "quantidade");
        add<QComboBox>(layout, "tabela")->addItems({"Tabela I", "Tabela II"});
        // An editable combo box has an inner line edit that takes the focus.
        add<QComboBox>(layout, "unidade")->setEditable(true);
        add<QDateEdit>(layout, "vencimento");
        add<QCheckBox>(layout, "ativo");
        add<QPlainTextEdit>(layout, "observacao");
        add<QPushButton>(layout, "localizar");
        // This button is not auto-default, yet the rows still expect Enter to click it.
        add<QPushButton>(layout, "limpar")->setAutoDefault(false);
        auto* ok = add<QPushButton>(layout, "ok");
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        platform::EnterNavigation::install(this);
    }

    QWidget* child(const QString& name) const { return findChild<QWidget*>(name); }

    // Walks up from the focus widget to the form's direct named child, so focus inside a spin box,
    // date edit or editable combo reports the outer widget. The result is empty when focus is
    // outside the form.
    QString focused() const
    {
        for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
            if (!w->objectName().isEmpty() && w->parentWidget() == this)
                return w->objectName();
        }
        return {};
    }

private:
    template <typename W>
    W* add(QVBoxLayout* layout, const char* name)
    {
        auto* w = new W(this);
        w->setObjectName(QString::fromLatin1(name));
        layout->addWidget(w);
        return w;
    }
};

class TestEnterNavigation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enter_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("clicks"); // on the start widget, when a button

        QTest::newRow("line edit to next line edit") << "nome" << int(Qt::Key_Return) << "cidade" << 0;
        QTest::newRow("keypad Enter") << "nome" << int(Qt::Key_Enter) << "cidade" << 0;
        QTest::newRow("line edit to spin box") << "cidade" << int(Qt::Key_Return) << "quantidade" << 0;
        QTest::newRow("spin box") << "quantidade" << int(Qt::Key_Return) << "tabela" << 0;
        QTest::newRow("combo box") << "tabela" << int(Qt::Key_Return) << "unidade" << 0;
        QTest::newRow("editable combo box") << "unidade" << int(Qt::Key_Return) << "vencimento" << 0;
        QTest::newRow("date edit") << "vencimento" << int(Qt::Key_Return) << "ativo" << 0;
        QTest::newRow("check box") << "ativo" << int(Qt::Key_Return) << "observacao" << 0;
        // The plain text edit keeps focus; its line break is checked in
        // multiLineTextGetsTheLineBreak.
        QTest::newRow("multi-line text keeps Enter") << "observacao" << int(Qt::Key_Return) << "observacao" << 0;
        QTest::newRow("push button is clicked") << "localizar" << int(Qt::Key_Return) << "localizar" << 1;
        QTest::newRow("button that is not auto-default is clicked") << "limpar" << int(Qt::Key_Return) << "limpar" << 1;
    }

    void enter()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, focusAfter);
        QFETCH(int, clicks);

        Form form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* startWidget = form.child(start);
        startWidget->setFocus();
        QCOMPARE(form.focused(), start);
        QSignalSpy accepted(&form, &QDialog::accepted);
        auto* button = qobject_cast<QPushButton*>(startWidget);
        // Only a button start gets a click spy. For any other widget the pointer stays null and
        // counts as zero clicks.
        std::unique_ptr<QSignalSpy> clicked(button ? new QSignalSpy(button, &QPushButton::clicked) : nullptr);

        // The keypad Enter row carries the keypad modifier, as a real keypad press would.
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        // The key is sent to the focus widget rather than the start widget, since focus may sit in
        // an inner child.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);

        QCOMPARE(form.focused(), focusAfter);
        QCOMPARE(clicked ? clicked->count() : 0, clicks);
        // In no row does Enter reach the default ok button.
        QCOMPARE(accepted.count(), 0);
    }

    void multiLineTextGetsTheLineBreak()
    {
        Form form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* memo = static_cast<QPlainTextEdit*>(form.child("observacao"));
        memo->setFocus();
        QTest::keyClicks(memo, "um");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "dois");
        QCOMPARE(memo->toPlainText(), QStringLiteral("um\ndois"));
    }
};

QTEST_MAIN(TestEnterNavigation)
#include "tst_enter_navigation.moc"
