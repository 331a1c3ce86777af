<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>norvane::CommandRunner</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>norvane::CommandTexts</name>
    <message>
        <source>File encrypted</source>
        <translation>Datei verschlüsselt</translation>
    </message>
    <message>
        <source>File decrypted</source>
        <translation>Datei entschlüsselt</translation>
    </message>
    <message>
        <source>Please enter an in filename</source>
        <translation>Bitte geben Sie den Namen der Eingabedatei ein</translation>
    </message>
    <message>
        <source>Please enter an out filename</source>
        <translation>Bitte geben Sie den Namen der Ausgabedatei ein</translation>
    </message>
    <message>
        <source>The out filename must be different from the in filename</source>
        <translation>Die Ausgabedatei muss anders heißen als die Eingabedatei</translation>
    </message>
    <message>
        <source>Unable to open the in file</source>
        <translation>Die Eingabedatei lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>Unable to open then out file</source>
        <translation>Die Ausgabedatei lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>Incorrect passphrase</source>
        <translation>Falsche Passphrase</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Zugriff auf die Datei verweigert</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>Ein-/Ausgabefehler %1</translation>
    </message>
    <message>
        <source>Read beyond end of file</source>
        <translation>Lesen über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>Operation cancelled</source>
        <translation>Vorgang abgebrochen</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Text exceeds memo capacity</source>
        <translation>Der Text ist zu groß für das Textfeld</translation>
    </message>
    <message>
        <source>Base64: Incorrect string format</source>
        <translation>Base64: Ungültiges Zeichenkettenformat</translation>
    </message>
    <message>
        <source>%1: Not initialized</source>
        <translation>%1: Nicht initialisiert</translation>
    </message>
    <message>
        <source>%1: Invalid key size - %2</source>
        <translation>%1: Ungültige Schlüssellänge - %2</translation>
    </message>
    <message>
        <source>Line %1: the character &quot;%2&quot; (%3) is not in the Windows-1252 character set</source>
        <translation>Zeile %1: Das Zeichen „%2“ (%3) gehört nicht zum Zeichensatz Windows-1252</translation>
    </message>
    <message>
        <source>Line %1 is not valid UTF-8 text</source>
        <translation>Zeile %1 ist kein gültiger UTF-8-Text</translation>
    </message>
    <message>
        <source>The passphrase is longer than %1 characters</source>
        <translation>Die Passphrase ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>Character %1 of the passphrase is not in the Windows-1252 character set</source>
        <translation>Zeichen %1 der Passphrase gehört nicht zum Zeichensatz Windows-1252</translation>
    </message>
    <message>
        <source>The passphrase is not valid UTF-8 text</source>
        <translation>Die Passphrase ist kein gültiger UTF-8-Text</translation>
    </message>
    <message>
        <source>Not an age file</source>
        <translation>Keine age-Datei</translation>
    </message>
    <message>
        <source>Unsupported age file version</source>
        <translation>Nicht unterstützte Version der age-Datei</translation>
    </message>
    <message>
        <source>The age file is not encrypted with a passphrase</source>
        <translation>Die age-Datei ist nicht mit einer Passphrase verschlüsselt</translation>
    </message>
    <message>
        <source>The age file asks for scrypt work factor %1, more than the allowed maximum of %2; a higher maximum work factor opens it</source>
        <translation>Die age-Datei verlangt den scrypt-Arbeitsfaktor %1, mehr als das erlaubte Maximum von %2; mit einem höheren maximalen Arbeitsfaktor lässt sie sich öffnen</translation>
    </message>
    <message>
        <source>Not enough memory for scrypt work factor %1</source>
        <translation>Nicht genug Arbeitsspeicher für den scrypt-Arbeitsfaktor %1</translation>
    </message>
    <message>
        <source>The cryptographic library could not start</source>
        <translation>Die Kryptografie-Bibliothek konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Damaged age file: a recipient line has an empty or invalid argument</source>
        <translation>Beschädigte age-Datei: eine Empfängerzeile hat ein leeres oder ungültiges Argument</translation>
    </message>
    <message>
        <source>Damaged age file: a header line is too long</source>
        <translation>Beschädigte age-Datei: eine Zeile im Dateikopf ist zu lang</translation>
    </message>
    <message>
        <source>Damaged age file: the header ends before its MAC</source>
        <translation>Beschädigte age-Datei: der Dateikopf endet vor seinem MAC</translation>
    </message>
    <message>
        <source>Damaged age file: the header is too long</source>
        <translation>Beschädigte age-Datei: der Dateikopf ist zu lang</translation>
    </message>
    <message>
        <source>Damaged age file: a recipient body line is too long</source>
        <translation>Beschädigte age-Datei: eine Zeile im Rumpf eines Empfängers ist zu lang</translation>
    </message>
    <message>
        <source>Damaged age file: a recipient body is not canonical Base64</source>
        <translation>Beschädigte age-Datei: der Rumpf eines Empfängers ist kein kanonisches Base64</translation>
    </message>
    <message>
        <source>Damaged age file: the header MAC line is malformed</source>
        <translation>Beschädigte age-Datei: die MAC-Zeile des Dateikopfs ist fehlerhaft</translation>
    </message>
    <message>
        <source>Damaged age file: a header line is neither a recipient nor the MAC</source>
        <translation>Beschädigte age-Datei: eine Zeile im Dateikopf ist weder ein Empfänger noch der MAC</translation>
    </message>
    <message>
        <source>Damaged age file: the header has no recipient</source>
        <translation>Beschädigte age-Datei: der Dateikopf enthält keinen Empfänger</translation>
    </message>
    <message>
        <source>Damaged age file: a passphrase recipient must be the only one</source>
        <translation>Beschädigte age-Datei: ein Passphrase-Empfänger muss der einzige sein</translation>
    </message>
    <message>
        <source>Damaged age file: the passphrase recipient is malformed</source>
        <translation>Beschädigte age-Datei: der Passphrase-Empfänger ist fehlerhaft</translation>
    </message>
    <message>
        <source>Damaged age file: the passphrase recipient&apos;s salt is malformed</source>
        <translation>Beschädigte age-Datei: das Salt des Passphrase-Empfängers ist fehlerhaft</translation>
    </message>
    <message>
        <source>Damaged age file: the passphrase recipient&apos;s work factor is malformed</source>
        <translation>Beschädigte age-Datei: der Arbeitsfaktor des Passphrase-Empfängers ist fehlerhaft</translation>
    </message>
    <message>
        <source>Damaged age file: the passphrase recipient&apos;s body has the wrong length</source>
        <translation>Beschädigte age-Datei: der Rumpf des Passphrase-Empfängers hat die falsche Länge</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the header does not match its MAC</source>
        <translation>Beschädigte oder veränderte age-Datei: der Dateikopf passt nicht zu seinem MAC</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the file ends before its payload</source>
        <translation>Beschädigte oder veränderte age-Datei: die Datei endet vor ihren Nutzdaten</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the file ends before its first chunk</source>
        <translation>Beschädigte oder veränderte age-Datei: die Datei endet vor ihrem ersten Abschnitt</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the last chunk is empty</source>
        <translation>Beschädigte oder veränderte age-Datei: der letzte Abschnitt ist leer</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the file ends inside a chunk</source>
        <translation>Beschädigte oder veränderte age-Datei: die Datei endet mitten in einem Abschnitt</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the file ends before its last chunk</source>
        <translation>Beschädigte oder veränderte age-Datei: die Datei endet vor ihrem letzten Abschnitt</translation>
    </message>
    <message>
        <source>Damaged or altered age file: there is data after the last chunk</source>
        <translation>Beschädigte oder veränderte age-Datei: nach dem letzten Abschnitt folgen weitere Daten</translation>
    </message>
    <message>
        <source>Damaged or altered age file: chunk %1 does not authenticate</source>
        <translation>Beschädigte oder veränderte age-Datei: Abschnitt %1 lässt sich nicht authentifizieren</translation>
    </message>
    <message>
        <source>Damaged age armor: text before the begin line</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: Text vor der Anfangszeile</translation>
    </message>
    <message>
        <source>Damaged age armor: nothing after the begin line</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: nach der Anfangszeile folgt nichts</translation>
    </message>
    <message>
        <source>Damaged age armor: the begin line reads %1, not &apos;-----BEGIN AGE ENCRYPTED FILE-----&apos;</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: die Anfangszeile lautet %1 statt &apos;-----BEGIN AGE ENCRYPTED FILE-----&apos;</translation>
    </message>
    <message>
        <source>Damaged age armor: text after the end line</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: Text nach der Endzeile</translation>
    </message>
    <message>
        <source>Damaged age armor: no end line</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: keine Endzeile</translation>
    </message>
    <message>
        <source>Damaged age armor: a line is longer than 64 columns</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: eine Zeile ist länger als 64 Spalten</translation>
    </message>
    <message>
        <source>Damaged age armor: no data between the begin and end lines</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: keine Daten zwischen Anfangs- und Endzeile</translation>
    </message>
    <message>
        <source>Damaged age armor: a short line before the end</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: eine kurze Zeile vor dem Ende</translation>
    </message>
    <message>
        <source>Damaged age armor: a line of the wrong length</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: eine Zeile mit falscher Länge</translation>
    </message>
    <message>
        <source>Damaged age armor: the Base64 is not canonical</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: das Base64 ist nicht kanonisch</translation>
    </message>
    <message>
        <source>The out file exists</source>
        <translation>Die Ausgabedatei existiert bereits</translation>
    </message>
    <message>
        <source>in use by another rekey or migrate (it holds the file&apos;s lock); try again once that has ended</source>
        <translation>von einem anderen rekey oder migrate belegt (es hält die Sperre der Datei); versuchen Sie es erneut, sobald es beendet ist</translation>
    </message>
    <message>
        <source>changed by another program meanwhile; the file is kept as it is now</source>
        <translation>inzwischen von einem anderen Programm geändert; die Datei bleibt, wie sie jetzt ist</translation>
    </message>
    <message>
        <source>the new container does not decrypt to the old one&apos;s bytes; the file is kept</source>
        <translation>der neue Container entschlüsselt nicht zu den Bytes des alten; die Datei bleibt erhalten</translation>
    </message>
    <message>
        <source>The passphrase is longer than %1 bytes</source>
        <translation>Die Passphrase ist länger als %1 Bytes</translation>
    </message>
    <message>
        <source>Character %1 of the passphrase is not in the Windows-1252 character set; --format age takes any UTF-8 text</source>
        <translation>Zeichen %1 der Passphrase gehört nicht zum Zeichensatz Windows-1252; --format age nimmt jeden UTF-8-Text</translation>
    </message>
    <message>
        <source>no terminal to ask for the passphrase; use %1-file or %1-fd</source>
        <translation>kein Terminal, um nach der Passphrase zu fragen; verwenden Sie %1-file oder %1-fd</translation>
    </message>
    <message>
        <source>cannot read the passphrase from the terminal</source>
        <translation>die Passphrase lässt sich nicht vom Terminal lesen</translation>
    </message>
    <message>
        <source>the passphrases do not match</source>
        <translation>die Passphrasen stimmen nicht überein</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The scrypt work factor must be from %1 to %2</source>
        <translation>Der scrypt-Arbeitsfaktor muss zwischen %1 und %2 liegen</translation>
    </message>
    <message>
        <source>The new age file does not give back the old one&apos;s plaintext; the file is kept</source>
        <translation>Die neue age-Datei ergibt nicht den Klartext der alten; die Datei bleibt erhalten</translation>
    </message>
    <message>
        <source>The new age file does not give back the container&apos;s plaintext; it was not kept</source>
        <translation>Die neue age-Datei ergibt nicht den Klartext des Containers; sie wurde nicht behalten</translation>
    </message>
    <message>
        <source>The new age file cannot be read back to check it; write it to a regular file</source>
        <translation>Die neue age-Datei lässt sich zur Prüfung nicht zurücklesen; schreiben Sie sie in eine reguläre Datei</translation>
    </message>
    <message>
        <source>Damaged age file: the header does not match its MAC</source>
        <translation>Beschädigte age-Datei: der Dateikopf passt nicht zu seinem MAC</translation>
    </message>
    <message>
        <source>Damaged age armor: no begin line</source>
        <translation>Beschädigte ASCII-Hülle der age-Datei: keine Anfangszeile</translation>
    </message>
</context>
<context>
    <name>norvane::ErrorReport</name>
    <message>
        <source>Unexpected error</source>
        <translation>Unerwarteter Fehler</translation>
    </message>
</context>
<context>
    <name>norvane::FolderTree</name>
    <message>
        <source>Home</source>
        <translation>Persönlicher Ordner</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>norvane::GeneratedPassphraseDialog</name>
    <message>
        <source>Generated passphrase</source>
        <translation>Erzeugte Passphrase</translation>
    </message>
    <message>
        <source>The passphrase box now holds this passphrase:</source>
        <translation>Im Passphrasenfeld steht jetzt diese Passphrase:</translation>
    </message>
    <message>
        <source>It is shown only now. Copy keeps it on the clipboard for %1 seconds.</source>
        <translation>Sie wird nur jetzt gezeigt. Kopieren legt sie für %1 Sekunden in die Zwischenablage.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>norvane::MessagePresenter</name>
    <message>
        <source>Information</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
</context>
<context>
    <name>norvane::PassphraseBox</name>
    <message>
        <source>A passphrase holds at most %1 characters</source>
        <translation>Eine Passphrase hat höchstens %1 Zeichen</translation>
    </message>
    <message>
        <source>Generate passphrase</source>
        <translation>Passphrase erzeugen</translation>
    </message>
    <message>
        <source>%1: %2, menu: %3</source>
        <translation>%1: %2, Menü: %3</translation>
    </message>
</context>
<context>
    <name>norvane::StrengthBar</name>
    <message>
        <source>Passphrase strength: %1. One GPU finds it in %2.</source>
        <translation>Stärke der Passphrase: %1. Eine GPU findet sie in %2.</translation>
    </message>
    <message>
        <source>weak</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>fair</source>
        <translation>mäßig</translation>
    </message>
    <message>
        <source>good</source>
        <translation>gut</translation>
    </message>
    <message>
        <source>strong</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>less than a second</source>
        <translation>weniger als einer Sekunde</translation>
    </message>
    <message>
        <source>%1 second</source>
        <translation>%1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>%1 minute</source>
        <translation>%1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>%1 hour</source>
        <translation>%1 Stunde</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 Stunden</translation>
    </message>
    <message>
        <source>%1 day</source>
        <translation>%1 Tag</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 Tagen</translation>
    </message>
    <message>
        <source>%1 year</source>
        <translation>%1 Jahr</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 Jahren</translation>
    </message>
    <message>
        <source>%1 thousand years</source>
        <translation>%1 Tausend Jahren</translation>
    </message>
    <message>
        <source>%1 million years</source>
        <translation>%1 Millionen Jahren</translation>
    </message>
    <message>
        <source>%1 billion years</source>
        <translation>%1 Milliarden Jahren</translation>
    </message>
    <message>
        <source>more than a billion years</source>
        <translation>mehr als eine Milliarde Jahre</translation>
    </message>
</context>
<context>
    <name>norvane::TForm1</name>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>About Norvane</source>
        <translation>Über Norvane</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>Write a mail</source>
        <translation>E-Mail schreiben</translation>
    </message>
</context>
<context>
    <name>norvane::TMainFrm</name>
    <message>
        <source>Title bar</source>
        <translation>Titelleiste</translation>
    </message>
    <message>
        <source>Window buttons</source>
        <translation>Fensterknöpfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über Norvane</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Text page</source>
        <translation>Textseite</translation>
    </message>
    <message>
        <source>File page</source>
        <translation>Dateiseite</translation>
    </message>
    <message>
        <source>Text page shown</source>
        <translation>Textseite angezeigt</translation>
    </message>
    <message>
        <source>File page shown</source>
        <translation>Dateiseite angezeigt</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algorithmus</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Trennlinie</translation>
    </message>
    <message>
        <source>In File</source>
        <translation>Eingabedatei</translation>
    </message>
    <message>
        <source>Input file</source>
        <translation>Eingabedatei</translation>
    </message>
    <message>
        <source>Out File</source>
        <translation>Ausgabedatei</translation>
    </message>
    <message>
        <source>Output file</source>
        <translation>Ausgabedatei</translation>
    </message>
    <message>
        <source>Encrypt</source>
        <translation>Verschlüsseln</translation>
    </message>
    <message>
        <source>Encrypt file</source>
        <translation>Datei verschlüsseln</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Entschlüsseln</translation>
    </message>
    <message>
        <source>Decrypt file</source>
        <translation>Datei entschlüsseln</translation>
    </message>
    <message>
        <source>Encrypting the file...</source>
        <translation>Die Datei wird verschlüsselt...</translation>
    </message>
    <message>
        <source>Decrypting the file...</source>
        <translation>Die Datei wird entschlüsselt...</translation>
    </message>
    <message>
        <source>Input lines</source>
        <translation>Eingabezeilen</translation>
    </message>
    <message>
        <source>Load a text file</source>
        <translation>Textdatei laden</translation>
    </message>
    <message>
        <source>Encrypt lines</source>
        <translation>Zeilen verschlüsseln</translation>
    </message>
    <message>
        <source>Decrypt lines</source>
        <translation>Zeilen entschlüsseln</translation>
    </message>
    <message>
        <source>Copy the upper lines down</source>
        <translation>Obere Zeilen nach unten kopieren</translation>
    </message>
    <message>
        <source>Copy the lower lines up</source>
        <translation>Untere Zeilen nach oben kopieren</translation>
    </message>
    <message>
        <source>Save the lower lines</source>
        <translation>Untere Zeilen speichern</translation>
    </message>
    <message>
        <source>Output lines</source>
        <translation>Ausgabezeilen</translation>
    </message>
    <message>
        <source>Lines: %1</source>
        <translation>Zeilen: %1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Passphrase strength</source>
        <translation>Stärke der Passphrase</translation>
    </message>
    <message>
        <source>No algorithm is called &quot;%1&quot;. Choose one of: %2.</source>
        <translation>Kein Algorithmus heißt „%1“. Wählen Sie einen von: %2.</translation>
    </message>
    <message>
        <source>The file was encrypted with %1, not %2. Decrypt it with %1?</source>
        <translation>Die Datei wurde mit %1 verschlüsselt, nicht mit %2. Mit %1 entschlüsseln?</translation>
    </message>
    <message>
        <source>%1 exists. Replace it?</source>
        <translation>%1 ist schon vorhanden. Ersetzen?</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine gewöhnliche Datei</translation>
    </message>
</context>
</TS>
