/*
 * Builds the fixed message boxes of start-up and of the database configuration screen. Each is an
 * icon, a caption and a Portuguese text with CRLF line breaks. Only firebirdNotRunning and
 * diskFull take a value to include. The functions keep no state, and each call returns a new
 * message that the caller shows with StartupMessage::showWith.
 */
#include "startup/startup_messages.h"

#include <QDir>

namespace startup::startup_messages {

using platform::MessageIcon;

// A warning rather than an error: start-up has just written an empty configuration file and ends,
// so the user must restart.
StartupMessage databaseConfigMissing()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("O arquivo de configuração do Banco de Dados não foi localizado.\r\n\r\n"
                           "Uma cópia do arquivo foi criada, mas será necessário reiniciar o Balcora!")};
}

// Shown when the configured server turns out to be this machine; the address form and the name
// form differ only in wording.
StartupMessage sameAddressAsThisMachine()
{
    return {MessageIcon::Error, QStringLiteral("Configuração Inválida"),
            QStringLiteral("O endereço de IP do Banco de Dados \r\né o mesmo da máquina local.")};
}

// The name form of the same refusal, with the same caption and icon.
StartupMessage sameNameAsThisMachine()
{
    return {MessageIcon::Error, QStringLiteral("Configuração Inválida"),
            QStringLiteral("O nome do servidor do Banco de Dados \r\né o mesmo da máquina local.")};
}

// Unreachable server given by address: a short error only.
StartupMessage addressUnreachable()
{
    return {MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("O Servidor não respondeu à solicitação!")};
}

// Unreachable server given by name: the text also asks the user to check that the server is
// switched on.
StartupMessage nameUnreachable()
{
    return {MessageIcon::Error, QStringLiteral("Não foi possível conectar-se ao banco"),
            QStringLiteral("O servidor não respondeu à solicitação.\r\nVerifique se o servidor está ligado!")};
}

// The advice is fixed. detail is appended as it comes after "Detalhe: ", so an empty detail leaves
// the label with nothing after it.
StartupMessage firebirdNotRunning(const QString& detail)
{
    return {
        MessageIcon::Error, QStringLiteral("Não foi possível fazer a conexão"),
        QStringLiteral(
            "Verifique se o servidor Firebird está ativo ou instalado corretamente.\r\n"
            "\r\n"
            "1-Abra o Painel de Controle do Windows;\r\n"
            "2-Dê um duplo clique com o botão esquerdo do mouse em  \"Firebird 2.x Server Manager\";\r\n"
            "3-Se a mensagem for \"The Firebird service is not running\", clique no botão \"Start\";\r\n"
            "4-Se a mensagem mudar para \"The Firebird service is running\", clique em \"Ok\";\r\n"
            "5-Faça uma nova tentativa.\r\n"
            "\r\n"
            "Caso você não visualize o servidor Firebird no Painel de Controle ou não consiga iniciá-lo, tente reinstalar o Balcora.\r\n"
            "Se o problema persistir, é possível que haja uma versão conflitante do firebird instalada."
            "\r\n\r\nDetalhe: ") +
            detail};
}

// Step-by-step firewall advice for a client whose server could not be used; it takes no value.
StartupMessage checkServerAndFirewall()
{
    return {MessageIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("Verifique corretamente as configurações (IP ou Nome) do servidor.\r\n"
                           "Talvez seja necessário abrir uma porta no seu Firewall.\r\n"
                           "============================================\r\n"
                           "ABRINDO UMA PORTA NO FIREWALL DO WINDOWS:\r\n"
                           "\r\n"
                           "1-Abra o Painel de Controle do Windows;\r\n"
                           "2-Dê um duplo clique com o botão esquerdo do mouse em \"Firewall do Windows\";\r\n"
                           "3-Na aba \"Exceções\" clique no botão \"Adcionar Porta\";\r\n"
                           "4-No campo \"Nome\", digite um nome qualquer para identificação;\r\n"
                           "5-No campo \"Porta\", digite 3050.\r\n"
                           "6-Clique em \"OK\" para fechar;")};
}

StartupMessage serverAddressMissing()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("Informe o IP ou o Nome do servidor do banco de dados!!!")};
}

// The Information icon marks the one success message here.
StartupMessage connectionMade()
{
    return {MessageIcon::Information, QStringLiteral("Informação"), QStringLiteral("Conexão Realizada com sucesso!!!")};
}

// This warning and the next differ only in naming the program or the whole system.
StartupMessage programMustRestart()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("O Balcora terá que ser reiniciado!")};
}

StartupMessage systemMustRestart()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("O Sistema terá que ser reiniciado!")};
}

StartupMessage updateScriptFailed()
{
    return {MessageIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("Ocorreu um erro ao atualizar o banco de dados!")};
}

// Explains why updbd.sql was skipped and tells the user the file stays in the program folder.
StartupMessage updateScriptNotTrusted()
{
    return {MessageIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("O script de atualização do banco de dados (updbd.sql) não foi executado.\r\n\r\n"
                           "Por segurança, ele só é executado quando pertence ao usuário que executa o Balcora "
                           "e não pode ser alterado por outros usuários. O arquivo foi mantido na pasta do Balcora.")};
}

// %1 gets the folder with the platform's separators, so "C:/App" is shown as "C:\App" on Windows.
StartupMessage diskFull(const QString& folder)
{
    return {MessageIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("Não há espaço livre suficiente no disco para iniciar o sistema.\r\n\r\n"
                           "Libere espaço no disco de %1 e inicie o sistema novamente.")
                .arg(QDir::toNativeSeparators(folder))};
}

} // namespace startup::startup_messages
