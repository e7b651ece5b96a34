// The sale screen's small dialogs: search mode, price table, scale label
// and the scale settings.
#include "forms/screen_catalog.h"
#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "platform/testing/recording_message_service.h"
#include "pos/scale_label.h"
#include "pos/ui/tfalteracampoprocura.h"
#include "pos/ui/tfconfigbal.h"
#include "pos/ui/tflocprodbalvenda.h"
#include "pos/ui/tfseltabpreco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using platform::testing::RecordingMessageService;

class TstCheckoutDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchModeStartsWithNothingChosen()
    {
        RecordingMessageService messages;
        pos::TFAlteraCampoProcura none(messages);
        none.show();
        QTest::mouseClick(none.findChild<QPushButton*>(QStringLiteral("btConfirmar")), Qt::LeftButton);
        QCOMPARE(none.result(), int(QDialog::Accepted));
        QVERIFY(!none.choice());

        pos::TFAlteraCampoProcura chosen(messages);
        chosen.show();
        chosen.list()->setCurrentRow(2);
        QTest::mouseClick(chosen.findChild<QPushButton*>(QStringLiteral("btConfirmar")), Qt::LeftButton);
        QCOMPARE(chosen.choice(), std::optional<int>(2));
    }

    void priceTableStartsWithTheFirst()
    {
        RecordingMessageService messages;
        pos::TFSelTabPreco dialog(messages);
        QCOMPARE(dialog.chosen(), pos::PriceTable::I);
        dialog.list()->setCurrentRow(1);
        QCOMPARE(dialog.chosen(), pos::PriceTable::II);
    }

    void scaleSettingsSaveAPreset()
    {
        QTemporaryDir dir;
        RecordingMessageService messages;
        const platform::InstallRoot root(dir.path());
        {
            pos::TFConfigBal screen(messages, root);
            screen.show();
            QCOMPARE(screen.findChild<QSpinBox*>(QStringLiteral("edTAMCDB"))->value(), 13);
            QCOMPARE(screen.findChild<QSpinBox*>(QStringLiteral("edTAMCDP"))->value(), 0);
            QVERIFY(screen.findChild<QCheckBox*>(QStringLiteral("cbDIGVER"))->isChecked());
            auto* save = screen.findChild<QPushButton*>(QStringLiteral("btSalvar"));
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(messages.shown().last().text, QStringLiteral("Selecione o modelo do código de barras!"));
            QVERIFY(!pos::hasScaleLayout(platform::IniFile(root.configZozIni())));

            screen.presets()->setCurrentRow(1);
            QCOMPARE(screen.shown(), pos::scalePresets().at(1).layout);
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(messages.shown().last().text, QStringLiteral("Gravação efetuada com sucesso!"));
            QCOMPARE(messages.shown().last().caption, QStringLiteral("Informação"));
        }
        const platform::IniFile ini(root.configZozIni());
        QCOMPARE(pos::readScaleLayout(ini), pos::scalePresets().at(1).layout);
        QCOMPARE(ini.keyNames(QStringLiteral("BALANCA")).size(), 8);

        pos::TFConfigBal again(messages, root);
        QCOMPARE(again.shown(), pos::scalePresets().at(1).layout);
        QCOMPARE(again.presets()->currentRow(), -1);
    }

    void scaleLabelEntry()
    {
        QTemporaryDir dir;
        RecordingMessageService messages;
        forms::ScreenCatalog catalog(messages);
        const platform::InstallRoot root(dir.path());
        const auto decode = [](const pos::ScaleLayout& layout, const QString& label) {
            const pos::ScaleLabel l = pos::decodeScaleLabel(layout, label);
            return l.productCode;
        };
        {
            // No layout yet: declining the settings leaves nothing to type in.
            messages.queueAnswer(false);
            pos::TFLocProdBalVenda dialog(messages, catalog, root, decode);
            dialog.show();
            QCOMPARE(messages.shown().last().text,
                     QStringLiteral("É necessário configurar o padrão de impressão do código da balança.\r\nDeseja fazê-lo agora?"));
            QVERIFY(!dialog.labelField()->isEnabled());
        }
        platform::IniFile ini(root.configZozIni());
        pos::writeScaleLayout(ini, pos::scalePresets().at(0).layout);
        QVERIFY(ini.save());
        messages.clear();

        pos::TFLocProdBalVenda dialog(messages, catalog, root, decode);
        dialog.show();
        QVERIFY(messages.shown().isEmpty());
        QTest::keyClicks(dialog.labelField(), QStringLiteral("3123400012349"));
        QTest::keyClick(dialog.labelField(), Qt::Key_Return);
        QVERIFY(messages.shown().last().text.startsWith(QStringLiteral("O código não parece ter sido impresso por uma balança.")));
        QVERIFY(dialog.isVisible());
        dialog.labelField()->clear();
        QTest::keyClicks(dialog.labelField(), QStringLiteral("2123400012349"));
        QTest::keyClick(dialog.labelField(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.entry(), QStringLiteral("1234"));
    }
};

QTEST_MAIN(TstCheckoutDialogs)
#include "tst_checkout_dialogs.moc"
