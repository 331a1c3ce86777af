<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>norvane::CommandRunner</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>norvane::CommandTexts</name>
    <message>
        <source>File encrypted</source>
        <translation>Fichier chiffré</translation>
    </message>
    <message>
        <source>File decrypted</source>
        <translation>Fichier déchiffré</translation>
    </message>
    <message>
        <source>Please enter an in filename</source>
        <translation>Veuillez saisir le nom du fichier d’entrée</translation>
    </message>
    <message>
        <source>Please enter an out filename</source>
        <translation>Veuillez saisir le nom du fichier de sortie</translation>
    </message>
    <message>
        <source>The out filename must be different from the in filename</source>
        <translation>Le fichier de sortie doit avoir un autre nom que le fichier d’entrée</translation>
    </message>
    <message>
        <source>Unable to open the in file</source>
        <translation>Impossible d’ouvrir le fichier d’entrée</translation>
    </message>
    <message>
        <source>Unable to open then out file</source>
        <translation>Impossible d’ouvrir le fichier de sortie</translation>
    </message>
    <message>
        <source>Incorrect passphrase</source>
        <translation>Phrase secrète incorrecte</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Nom de fichier non valide</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Trop de fichiers ouverts</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Accès au fichier refusé</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disque plein</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>Erreur d’entrée-sortie %1</translation>
    </message>
    <message>
        <source>Read beyond end of file</source>
        <translation>Lecture au-delà de la fin du fichier</translation>
    </message>
    <message>
        <source>Operation cancelled</source>
        <translation>Opération annulée</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Indice de liste hors limites (%1)</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Impossible d’ouvrir le fichier %1</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Impossible de créer le fichier %1</translation>
    </message>
    <message>
        <source>Text exceeds memo capacity</source>
        <translation>Le texte dépasse la capacité de la zone de texte</translation>
    </message>
    <message>
        <source>Base64: Incorrect string format</source>
        <translation>Base64&#xa0;: format de chaîne incorrect</translation>
    </message>
    <message>
        <source>%1: Not initialized</source>
        <translation>%1&#xa0;: non initialisé</translation>
    </message>
    <message>
        <source>%1: Invalid key size - %2</source>
        <translation>%1&#xa0;: taille de clé non valide - %2</translation>
    </message>
    <message>
        <source>Line %1: the character &quot;%2&quot; (%3) is not in the Windows-1252 character set</source>
        <translation>Ligne %1&#xa0;: le caractère «&#xa0;%2&#xa0;» (%3) n’appartient pas au jeu de caractères Windows-1252</translation>
    </message>
    <message>
        <source>Line %1 is not valid UTF-8 text</source>
        <translation>La ligne %1 n’est pas du texte UTF-8 valide</translation>
    </message>
    <message>
        <source>The passphrase is longer than %1 characters</source>
        <translation>La phrase secrète dépasse %1 caractères</translation>
    </message>
    <message>
        <source>Character %1 of the passphrase is not in the Windows-1252 character set</source>
        <translation>Le caractère %1 de la phrase secrète n’appartient pas au jeu de caractères Windows-1252</translation>
    </message>
    <message>
        <source>The passphrase is not valid UTF-8 text</source>
        <translation>La phrase secrète n’est pas du texte UTF-8 valide</translation>
    </message>
    <message>
        <source>Not an age file</source>
        <translation>Ce n’est pas un fichier age</translation>
    </message>
    <message>
        <source>Unsupported age file version</source>
        <translation>Version de fichier age non prise en charge</translation>
    </message>
    <message>
        <source>The age file is not encrypted with a passphrase</source>
        <translation>Le fichier age n’est pas chiffré avec une phrase secrète</translation>
    </message>
    <message>
        <source>The age file asks for scrypt work factor %1, more than the allowed maximum of %2; a higher maximum work factor opens it</source>
        <translation>Le fichier age demande un facteur de travail scrypt de %1, au-delà du maximum autorisé de %2&#xa0;; un facteur de travail maximal plus élevé permet de l’ouvrir</translation>
    </message>
    <message>
        <source>Not enough memory for scrypt work factor %1</source>
        <translation>Mémoire insuffisante pour le facteur de travail scrypt %1</translation>
    </message>
    <message>
        <source>The cryptographic library could not start</source>
        <translation>La bibliothèque cryptographique n’a pas pu démarrer</translation>
    </message>
    <message>
        <source>Damaged age file: a recipient line has an empty or invalid argument</source>
        <translation>Fichier age endommagé&#xa0;: une ligne de destinataire a un argument vide ou invalide</translation>
    </message>
    <message>
        <source>Damaged age file: a header line is too long</source>
        <translation>Fichier age endommagé&#xa0;: une ligne de l’en-tête est trop longue</translation>
    </message>
    <message>
        <source>Damaged age file: the header ends before its MAC</source>
        <translation>Fichier age endommagé&#xa0;: l’en-tête se termine avant son MAC</translation>
    </message>
    <message>
        <source>Damaged age file: the header is too long</source>
        <translation>Fichier age endommagé&#xa0;: l’en-tête est trop long</translation>
    </message>
    <message>
        <source>Damaged age file: a recipient body line is too long</source>
        <translation>Fichier age endommagé&#xa0;: une ligne du corps d’un destinataire est trop longue</translation>
    </message>
    <message>
        <source>Damaged age file: a recipient body is not canonical Base64</source>
        <translation>Fichier age endommagé&#xa0;: le corps d’un destinataire n’est pas du Base64 canonique</translation>
    </message>
    <message>
        <source>Damaged age file: the header MAC line is malformed</source>
        <translation>Fichier age endommagé&#xa0;: la ligne MAC de l’en-tête est mal formée</translation>
    </message>
    <message>
        <source>Damaged age file: a header line is neither a recipient nor the MAC</source>
        <translation>Fichier age endommagé&#xa0;: une ligne de l’en-tête n’est ni un destinataire ni le MAC</translation>
    </message>
    <message>
        <source>Damaged age file: the header has no recipient</source>
        <translation>Fichier age endommagé&#xa0;: l’en-tête ne contient aucun destinataire</translation>
    </message>
    <message>
        <source>Damaged age file: a passphrase recipient must be the only one</source>
        <translation>Fichier age endommagé&#xa0;: un destinataire par phrase secrète doit être le seul</translation>
    </message>
    <message>
        <source>Damaged age file: the passphrase recipient is malformed</source>
        <translation>Fichier age endommagé&#xa0;: le destinataire par phrase secrète est mal formé</translation>
    </message>
    <message>
        <source>Damaged age file: the passphrase recipient&apos;s salt is malformed</source>
        <translation>Fichier age endommagé&#xa0;: le sel du destinataire par phrase secrète est mal formé</translation>
    </message>
    <message>
        <source>Damaged age file: the passphrase recipient&apos;s work factor is malformed</source>
        <translation>Fichier age endommagé&#xa0;: le facteur de travail du destinataire par phrase secrète est mal formé</translation>
    </message>
    <message>
        <source>Damaged age file: the passphrase recipient&apos;s body has the wrong length</source>
        <translation>Fichier age endommagé&#xa0;: le corps du destinataire par phrase secrète n’a pas la bonne longueur</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the header does not match its MAC</source>
        <translation>Fichier age endommagé ou modifié&#xa0;: l’en-tête ne correspond pas à son MAC</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the file ends before its payload</source>
        <translation>Fichier age endommagé ou modifié&#xa0;: le fichier se termine avant ses données utiles</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the file ends before its first chunk</source>
        <translation>Fichier age endommagé ou modifié&#xa0;: le fichier se termine avant son premier segment</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the last chunk is empty</source>
        <translation>Fichier age endommagé ou modifié&#xa0;: le dernier segment est vide</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the file ends inside a chunk</source>
        <translation>Fichier age endommagé ou modifié&#xa0;: le fichier se termine au milieu d’un segment</translation>
    </message>
    <message>
        <source>Damaged or altered age file: the file ends before its last chunk</source>
        <translation>Fichier age endommagé ou modifié&#xa0;: le fichier se termine avant son dernier segment</translation>
    </message>
    <message>
        <source>Damaged or altered age file: there is data after the last chunk</source>
        <translation>Fichier age endommagé ou modifié&#xa0;: des données suivent le dernier segment</translation>
    </message>
    <message>
        <source>Damaged or altered age file: chunk %1 does not authenticate</source>
        <translation>Fichier age endommagé ou modifié&#xa0;: l’authentification du segment %1 échoue</translation>
    </message>
    <message>
        <source>Damaged age armor: text before the begin line</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: du texte avant la ligne de début</translation>
    </message>
    <message>
        <source>Damaged age armor: nothing after the begin line</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: rien après la ligne de début</translation>
    </message>
    <message>
        <source>Damaged age armor: the begin line reads %1, not &apos;-----BEGIN AGE ENCRYPTED FILE-----&apos;</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: la ligne de début est %1 au lieu de &apos;-----BEGIN AGE ENCRYPTED FILE-----&apos;</translation>
    </message>
    <message>
        <source>Damaged age armor: text after the end line</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: du texte après la ligne de fin</translation>
    </message>
    <message>
        <source>Damaged age armor: no end line</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: aucune ligne de fin</translation>
    </message>
    <message>
        <source>Damaged age armor: a line is longer than 64 columns</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: une ligne dépasse 64 colonnes</translation>
    </message>
    <message>
        <source>Damaged age armor: no data between the begin and end lines</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: aucune donnée entre les lignes de début et de fin</translation>
    </message>
    <message>
        <source>Damaged age armor: a short line before the end</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: une ligne courte avant la fin</translation>
    </message>
    <message>
        <source>Damaged age armor: a line of the wrong length</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: une ligne de mauvaise longueur</translation>
    </message>
    <message>
        <source>Damaged age armor: the Base64 is not canonical</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: le Base64 n’est pas canonique</translation>
    </message>
    <message>
        <source>The out file exists</source>
        <translation>Le fichier de sortie existe</translation>
    </message>
    <message>
        <source>in use by another rekey or migrate (it holds the file&apos;s lock); try again once that has ended</source>
        <translation>utilisé par un autre rekey ou migrate (il détient le verrou du fichier)&#xa0;; réessayez une fois celui-ci terminé</translation>
    </message>
    <message>
        <source>changed by another program meanwhile; the file is kept as it is now</source>
        <translation>modifié entre-temps par un autre programme&#xa0;; le fichier est conservé tel qu’il est maintenant</translation>
    </message>
    <message>
        <source>the new container does not decrypt to the old one&apos;s bytes; the file is kept</source>
        <translation>le nouveau conteneur ne se déchiffre pas en les octets de l’ancien&#xa0;; le fichier est conservé</translation>
    </message>
    <message>
        <source>The passphrase is longer than %1 bytes</source>
        <translation>La phrase secrète dépasse %1 octets</translation>
    </message>
    <message>
        <source>Character %1 of the passphrase is not in the Windows-1252 character set; --format age takes any UTF-8 text</source>
        <translation>Le caractère %1 de la phrase secrète n’appartient pas au jeu de caractères Windows-1252&#xa0;; --format age accepte tout texte UTF-8</translation>
    </message>
    <message>
        <source>no terminal to ask for the passphrase; use %1-file or %1-fd</source>
        <translation>aucun terminal pour demander la phrase secrète&#xa0;; utilisez %1-file ou %1-fd</translation>
    </message>
    <message>
        <source>cannot read the passphrase from the terminal</source>
        <translation>impossible de lire la phrase secrète depuis le terminal</translation>
    </message>
    <message>
        <source>the passphrases do not match</source>
        <translation>les phrases secrètes ne correspondent pas</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>The scrypt work factor must be from %1 to %2</source>
        <translation>Le facteur de travail scrypt doit être compris entre %1 et %2</translation>
    </message>
    <message>
        <source>The new age file does not give back the old one&apos;s plaintext; the file is kept</source>
        <translation>Le nouveau fichier age ne redonne pas le texte clair de l’ancien&#xa0;; le fichier est conservé</translation>
    </message>
    <message>
        <source>The new age file does not give back the container&apos;s plaintext; it was not kept</source>
        <translation>Le nouveau fichier age ne redonne pas le texte clair du conteneur&#xa0;; il n’a pas été conservé</translation>
    </message>
    <message>
        <source>The new age file cannot be read back to check it; write it to a regular file</source>
        <translation>Le nouveau fichier age ne peut pas être relu pour le vérifier&#xa0;; écrivez-le dans un fichier ordinaire</translation>
    </message>
    <message>
        <source>Damaged age file: the header does not match its MAC</source>
        <translation>Fichier age endommagé&#xa0;: l’en-tête ne correspond pas à son MAC</translation>
    </message>
    <message>
        <source>Damaged age armor: no begin line</source>
        <translation>Armure ASCII du fichier age endommagée&#xa0;: aucune ligne de début</translation>
    </message>
</context>
<context>
    <name>norvane::ErrorReport</name>
    <message>
        <source>Unexpected error</source>
        <translation>Erreur inattendue</translation>
    </message>
</context>
<context>
    <name>norvane::FolderTree</name>
    <message>
        <source>Home</source>
        <translation>Dossier personnel</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
</context>
<context>
    <name>norvane::GeneratedPassphraseDialog</name>
    <message>
        <source>Generated passphrase</source>
        <translation>Phrase secrète générée</translation>
    </message>
    <message>
        <source>The passphrase box now holds this passphrase:</source>
        <translation>Le champ de la phrase secrète contient maintenant cette phrase secrète&#xa0;:</translation>
    </message>
    <message>
        <source>It is shown only now. Copy keeps it on the clipboard for %1 seconds.</source>
        <translation>Elle n’est affichée que maintenant. Copier la garde %1 secondes dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>norvane::MessagePresenter</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
</context>
<context>
    <name>norvane::PassphraseBox</name>
    <message>
        <source>A passphrase holds at most %1 characters</source>
        <translation>Une phrase secrète compte au plus %1 caractères</translation>
    </message>
    <message>
        <source>Generate passphrase</source>
        <translation>Générer une phrase secrète</translation>
    </message>
    <message>
        <source>%1: %2, menu: %3</source>
        <translation>%1&#xa0;: %2, menu&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>norvane::StrengthBar</name>
    <message>
        <source>Passphrase strength: %1. One GPU finds it in %2.</source>
        <translation>Force de la phrase secrète&#xa0;: %1. Un GPU la trouve en %2.</translation>
    </message>
    <message>
        <source>weak</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>fair</source>
        <translation>moyenne</translation>
    </message>
    <message>
        <source>good</source>
        <translation>bonne</translation>
    </message>
    <message>
        <source>strong</source>
        <translation>forte</translation>
    </message>
    <message>
        <source>less than a second</source>
        <translation>moins d’une seconde</translation>
    </message>
    <message>
        <source>%1 second</source>
        <translation>%1 seconde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 secondes</translation>
    </message>
    <message>
        <source>%1 minute</source>
        <translation>%1 minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 minutes</translation>
    </message>
    <message>
        <source>%1 hour</source>
        <translation>%1 heure</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 heures</translation>
    </message>
    <message>
        <source>%1 day</source>
        <translation>%1 jour</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 jours</translation>
    </message>
    <message>
        <source>%1 year</source>
        <translation>%1 an</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 ans</translation>
    </message>
    <message>
        <source>%1 thousand years</source>
        <translation>%1 milliers d’années</translation>
    </message>
    <message>
        <source>%1 million years</source>
        <translation>%1 millions d’années</translation>
    </message>
    <message>
        <source>%1 billion years</source>
        <translation>%1 milliards d’années</translation>
    </message>
    <message>
        <source>more than a billion years</source>
        <translation>plus d’un milliard d’années</translation>
    </message>
</context>
<context>
    <name>norvane::TForm1</name>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>About Norvane</source>
        <translation>À propos de Norvane</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Auteur&#xa0;:</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Page web</translation>
    </message>
    <message>
        <source>Write a mail</source>
        <translation>Écrire un courriel</translation>
    </message>
</context>
<context>
    <name>norvane::TMainFrm</name>
    <message>
        <source>Title bar</source>
        <translation>Barre de titre</translation>
    </message>
    <message>
        <source>Window buttons</source>
        <translation>Boutons de la fenêtre</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos de Norvane</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Text page</source>
        <translation>Page texte</translation>
    </message>
    <message>
        <source>File page</source>
        <translation>Page fichiers</translation>
    </message>
    <message>
        <source>Text page shown</source>
        <translation>Page texte affichée</translation>
    </message>
    <message>
        <source>File page shown</source>
        <translation>Page fichiers affichée</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algorithme</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Séparateur</translation>
    </message>
    <message>
        <source>In File</source>
        <translation>Fichier d’entrée</translation>
    </message>
    <message>
        <source>Input file</source>
        <translation>Fichier d’entrée</translation>
    </message>
    <message>
        <source>Out File</source>
        <translation>Fichier de sortie</translation>
    </message>
    <message>
        <source>Output file</source>
        <translation>Fichier de sortie</translation>
    </message>
    <message>
        <source>Encrypt</source>
        <translation>Chiffrer</translation>
    </message>
    <message>
        <source>Encrypt file</source>
        <translation>Chiffrer le fichier</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Déchiffrer</translation>
    </message>
    <message>
        <source>Decrypt file</source>
        <translation>Déchiffrer le fichier</translation>
    </message>
    <message>
        <source>Encrypting the file...</source>
        <translation>Chiffrement du fichier...</translation>
    </message>
    <message>
        <source>Decrypting the file...</source>
        <translation>Déchiffrement du fichier...</translation>
    </message>
    <message>
        <source>Input lines</source>
        <translation>Lignes d’entrée</translation>
    </message>
    <message>
        <source>Load a text file</source>
        <translation>Charger un fichier texte</translation>
    </message>
    <message>
        <source>Encrypt lines</source>
        <translation>Chiffrer les lignes</translation>
    </message>
    <message>
        <source>Decrypt lines</source>
        <translation>Déchiffrer les lignes</translation>
    </message>
    <message>
        <source>Copy the upper lines down</source>
        <translation>Copier les lignes du haut vers le bas</translation>
    </message>
    <message>
        <source>Copy the lower lines up</source>
        <translation>Copier les lignes du bas vers le haut</translation>
    </message>
    <message>
        <source>Save the lower lines</source>
        <translation>Enregistrer les lignes du bas</translation>
    </message>
    <message>
        <source>Output lines</source>
        <translation>Lignes de sortie</translation>
    </message>
    <message>
        <source>Lines: %1</source>
        <translation>Lignes&#xa0;: %1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Passphrase strength</source>
        <translation>Force de la phrase secrète</translation>
    </message>
    <message>
        <source>No algorithm is called &quot;%1&quot;. Choose one of: %2.</source>
        <translation>Aucun algorithme ne s’appelle «&#xa0;%1&#xa0;». Choisissez l’un de&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The file was encrypted with %1, not %2. Decrypt it with %1?</source>
        <translation>Le fichier a été chiffré avec %1, pas avec %2. Le déchiffrer avec %1&#xa0;?</translation>
    </message>
    <message>
        <source>%1 exists. Replace it?</source>
        <translation>%1 existe déjà. Le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Pas un fichier ordinaire</translation>
    </message>
</context>
</TS>
