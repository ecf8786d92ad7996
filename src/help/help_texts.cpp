/*
 * Supplies the Italian help content for each value of Topic: allTopics lists thirteen topics in a
 * fixed order, title gives each one a heading and text gives its body. Each body is built on every
 * call by paragraphs, which decodes a list of UTF-8 literals and joins them with blank lines. Two
 * literals in the anonymous namespace are reused inside the bodies. The only state shared between
 * calls is those constant literals, so the three functions can be called in any order and as often
 * as needed. A new topic has to be added to all three functions by hand.
 */
#include "help/help_topics.h"

#include <QStringList>

// The words of the help screen and of the user guide.
namespace help {

namespace {

// Converts each C string with QString::fromUtf8 and joins the results with two CR LF pairs, so an
// empty line separates paragraphs and none follows the last one. For example {"A", "B", "C"} gives
// "A\r\n\r\nB\r\n\r\nC": three parts and two separators. A single part comes back unchanged and an
// empty list gives an empty string, because join puts the separator only between items. Accented
// letters and the euro sign in the literals decode correctly only while this source file is stored
// as UTF-8.
QString paragraphs(std::initializer_list<const char*> parts) {
    // The parts are collected first and joined once at the end, so the result never ends with a
    // separator.
    QStringList out;
    for (const char* p : parts)
        out.append(QString::fromUtf8(p));
    // The separator is the four characters CR, LF, CR, LF. None of the literals below contains a
    // line break, so in a returned body these pairs occur only between paragraphs. Code that
    // splits a body back into paragraphs has to split on this exact sequence.
    return out.join(QStringLiteral("\r\n\r\n"));
}

// The same tool bar keys on the vehicle card and the cost screen.
const char* const kRecordKeys =
    "I pulsanti della barra in alto si possono usare anche dalla tastiera: Ctrl+N per una nuova scheda, Ctrl+S "
    "per salvare, Ctrl+F per cercare, Ctrl+P per stampare, Pag Su e Pag Giù per la scheda precedente e la "
    "successiva, Ctrl+Inizio e Ctrl+Fine per la prima e l'ultima, F1 per questa guida ed Esc per uscire dalla "
    "schermata. Il tasto di ogni pulsante è indicato nel suggerimento che compare fermandovi sopra il mouse.";

// Used only as the first paragraph of the Costs body. The main menu body has its own costs
// paragraph that begins with the same words but goes on differently and is a separate literal, so
// editing this one leaves the main menu text as it is.
const char* const kCostsFirst =
    "L'app Costi sostenuti è un registro delle spese giornaliere relative a ciascun automezzo che consente di "
    "ottenere un estratto conto degli esborsi in base alla causale e all'intervallo di tempo specificato.";

} // namespace

// Builds a new list on every call. The order of the list is the order callers receive, and it is
// not the order of the cases in title or text. Nothing here checks the list against the
// enumeration, so a Topic value that is added later appears in this list only once it is written
// here too, in addition to the cases in both switches.
QList<Topic> allTopics() {
    // The sequence runs from the main menu to the vehicle card and its export, then deadlines,
    // maintenance and fuel, then the four cost topics (costs, cost export, summary, statistics),
    // and ends with backup, notices and situation. A caller that shows the list unchanged shows it
    // in this order.
    return {Topic::MainMenu, Topic::VehicleCard, Topic::VehicleExport, Topic::Deadlines,   Topic::Maintenance,
            Topic::Fuel,     Topic::Costs,       Topic::CostExport,    Topic::CostSummary, Topic::Statistics,
            Topic::Backup,   Topic::Notices,     Topic::Situation};
}

// Maps a topic to its heading, built at compile time with QStringLiteral, so no decoding or
// joining happens here. For example Topic::Fuel gives "Registro carburante" and Topic::Backup
// gives "Backup e ripristino". Every heading is plain ASCII, so these literals don't depend on the
// source encoding the way the bodies do.
QString title(Topic topic) {
    // The switch has no default label, so a compiler that warns about unhandled enumerators can
    // point out a Topic that is added later but has no heading yet.
    switch (topic) {
    // The main menu heading names the program and its version number, unlike the workspace
    // headings below, which use the "App ..." pattern.
    case Topic::MainMenu:
        return QStringLiteral("Uno sguardo a Vestrano 3.0");
    case Topic::VehicleCard:
        return QStringLiteral("App Parco Automezzi");
    case Topic::Deadlines:
        return QStringLiteral("App Scadenze Imminenti");
    // The maintenance heading doesn't use the "App" prefix, matching a topic that opens from a
    // button on the vehicle card rather than from a workspace of its own.
    case Topic::Maintenance:
        return QStringLiteral("Manutenzione e chilometri");
    case Topic::Costs:
        return QStringLiteral("App Costi sostenuti");
    case Topic::CostSummary:
        return QStringLiteral("App Riepilogo costi sostenuti");
    case Topic::Statistics:
        return QStringLiteral("App Statistiche costi mensili");
    // The two export topics have separate headings, one for the vehicle archive and one for the
    // cost archive. Each body covers both spreadsheet formats, so there is no separate topic per
    // format.
    case Topic::VehicleExport:
        return QStringLiteral("Esportazione archivio veicoli in Excel");
    case Topic::CostExport:
        return QStringLiteral("Esportazione archivio costi sostenuti in Excel");
    case Topic::Backup:
        return QStringLiteral("Backup e ripristino");
    case Topic::Fuel:
        return QStringLiteral("Registro carburante");
    // The last two headings belong to topics that open from buttons at the bottom of the main
    // screen, according to their bodies.
    case Topic::Notices:
        return QStringLiteral("Avvisi delle scadenze a programma chiuso");
    case Topic::Situation:
        return QStringLiteral("Situazione: scadenze e pagamenti da saldare");
    }
    // Reached only when topic holds a value that no case above handles, for example an integer
    // cast to Topic. The caller then gets an empty QString and no assertion or exception is
    // raised.
    return {};
}

// Returns the body for a topic by handing its literals to paragraphs. The conversion and joining
// are redone on every call because no result is cached, so a caller that needs the same body many
// times can keep its own copy. Every case returns directly, so cases never fall through into each
// other. The order of the literals inside a case is the order of the paragraphs in the returned
// text.
QString text(Topic topic) {
    // Inside a case, adjacent literals with no comma between them are merged by the compiler into
    // one string, and so into one paragraph. Each comma starts a new paragraph. Several paragraphs
    // are split mid-sentence or even mid-word across literals, so adding or dropping a comma
    // changes the paragraph count and can cut a sentence in two.
    switch (topic) {
    // The general introduction. It covers the three workspaces and the keyboard use of the main
    // screen, the reminder window shown after the password, and where data live: in the program
    // folder, in a shared network folder, on a removable drive, in the user's personal data folder
    // or on a database server. It also covers moving data between a folder and a database, the
    // local cache of database reads and the rules for the access password.
    case Topic::MainMenu:
        // Thirteen comma-separated literals, so the result holds twelve separators of four
        // characters each, that is 48 separator characters. The database paragraphs also list
        // command-line options. They are plain text here, and nothing in this file links them to
        // the option parsing, so a renamed option has to be changed in these words by hand.
        return paragraphs({
            "Vestrano 3.0 è un software studiato per archiviare i dati relativi ad ogni mezzo del proprio parco auto "
            "e tenere sotto controllo tutti i costi riguardanti gli interventi di manutenzione o riparazione degli "
            "automezzi nonché il pagamento delle tasse automobilistiche.",
            "La schermata principale presenta tre ambienti di lavoro, ciascuno con il proprio pulsante: Parco "
            "Automezzi, Scadenze Imminenti e Costi sostenuti. In ogni ambiente il pulsante Guida apre le istruzioni "
            "relative alla schermata in cui ci si trova.",
            "Il programma si usa anche dalla sola tastiera. Nella schermata principale i tasti Tab e Maiusc+Tab, "
            "oppure le frecce, passano da un'immagine all'altra (i tre ambienti, la guida, le informazioni, i "
            "crediti, il backup, il sito e l'uscita); una cornice gialla indica quella scelta, che si apre con "
            "Invio o con la barra spaziatrice. In ogni schermata e finestra Invio preme il pulsante su cui si "
            "trova lo stato attivo, come la barra spaziatrice; in un campo di testo Invio porta al campo "
            "successivo. Nei campi dell'anno funzionano anche Home, Fine, la selezione con Maiusc e le frecce e "
            "Ctrl+A per selezionare tutto, ma si possono inserire solo cifre.",
            "L'app Parco Automezzi permette di creare una dettagliata scheda descrittiva di ogni mezzo della propria "
            "flotta, corredata di foto e di un massimo di tre documenti allegati, ad esempio la copia digitalizzata "
            "del libretto di circolazione o della polizza assicurativa. Le schede si possono sfogliare, cercare, "
            "duplicare, stampare ed esportare in un foglio di lavoro di Microsoft Excel; lo slide show presenta a "
            "tutto schermo le foto di tutti i veicoli.",
            "L'app Scadenze Imminenti consente di monitorare, per ciascun veicolo, le scadenze relative alla "
            "revisione, al tagliando, al rinnovo dell'assicurazione e al pagamento del bollo sulla base dei dati "
            "inseriti nell'archivio del parco automezzi. Per ogni tipo di scadenza un elenco riporta i veicoli la cui "
            "scadenza è già trascorsa o cade entro i prossimi 7 giorni.",
            "All'ingresso nel programma, subito dopo la password, una finestra di promemoria elenca le scadenze già "
            "trascorse o in arrivo nei prossimi 7 giorni, dalla più vicina: targa, marca e modello, tipo di scadenza, "
            "data e quanti giorni mancano (per esempio \"tra 3 giorni\") o sono passati (\"scaduta da 2 giorni\"). "
            "Il pulsante Apri scadenze porta al menu delle scadenze imminenti, Chiudi resta nel menu principale. "
            "Quando non c'è nulla in scadenza la finestra non compare.",
            "L'app Costi sostenuti è un registro delle spese giornaliere relative a ciascun automezzo. Le spese di "
            "ogni anno solare sono conservate in un archivio distinto; per ciascun anno è possibile consultare "
            "l'elenco dei pagamenti ancora da saldare, il riepilogo delle spese per periodo, targa e causale e i "
            "grafici statistici dei costi mensili.",
            "Tutti i dati sono conservati nella cartella del programma: l'archivio dei veicoli, un archivio dei costi "
            "per ogni anno, la cartella delle foto (Autoparco) e quella dei documenti allegati (Documenti_Allegati). "
            "Per utilizzare Vestrano 3.0 su più computer di una rete locale è sufficiente collocare il programma in "
            "una cartella condivisa e avviarlo da ciascuna postazione: ogni copia vede le schede registrate dalle "
            "altre alla successiva operazione. Chi utilizza il programma deve disporre dei permessi di scrittura "
            "nella cartella condivisa. Se un'altra postazione ha modificato una scheda dopo che è stata aperta, al "
            "salvataggio il programma chiede se sovrascrivere le sue modifiche: rispondendo No la scheda in archivio "
            "resta com'è e quanto scritto rimane sullo schermo.",
            "Per lo stesso motivo il programma può essere copiato, insieme ai suoi archivi, su una chiavetta USB e "
            "utilizzato su qualsiasi computer senza alcuna installazione: basta avviarlo dalla chiavetta. Per "
            "conservare una copia di sicurezza dei dati è sufficiente copiare l'intera cartella del programma.",
            "Quando il programma è installato, e quindi la sua cartella non è scrivibile, i dati sono conservati "
            "nella cartella dati personale dell'utente. Per lavorare con i colleghi su una cartella condivisa in "
            "rete, premere nella schermata di accesso Cartella dati... e scegliere la cartella: il programma "
            "controlla che esista e che vi si possa scrivere, vi copia la password iniziale se la cartella non ne ha "
            "una e la ricorda per gli avvii successivi. Accanto al pulsante è indicata la cartella in uso.",
            "Le aziende con più sedi possono tenere i dati in un database PostgreSQL invece che in una cartella. "
            "L'amministratore crea una volta sul server un utente e un database vuoto (ad esempio con i comandi "
            "createuser --pwprompt parco e createdb --owner=parco parco) e permette alle sedi di raggiungerlo. Su "
            "ogni postazione si preme nella schermata di accesso Database... e si scrive l'indirizzo del database, "
            "ad esempio postgresql://parco@server/parco?sslmode=require oppure service=parco: il programma si "
            "collega, prepara le sue tabelle al primo collegamento e ricorda la scelta per gli avvii successivi; "
            "accanto al pulsante è indicato il database in uso. Lasciando vuoto l'indirizzo, o scegliendo una "
            "cartella con Cartella dati..., si torna a una cartella. In alternativa si avvia il programma con "
            "l'opzione --database seguita dall'indirizzo, oppure con la variabile VESTRANO_DATABASE. La password "
            "del database non si scrive nell'indirizzo e il programma non la conserva: si tiene nel file .pgpass "
            "dell'utente, nella variabile PGPASSWORD o in un file di servizio, come per gli altri programmi "
            "PostgreSQL. La password di accesso al programma è invece conservata nel database stesso, una sola per "
            "tutte le postazioni: cambiata su una postazione, vale per tutte dall'accesso successivo. Un database "
            "che non ne ha una riceve, quando una postazione vi si collega, la password iniziale bicchierelungo, "
            "come una cartella nuova; se i dati vengono trasferiti da una cartella, arriva con loro la password di "
            "quella cartella. Con un database funzionano anche i comandi per le operazioni pianificate (--backup, "
            "--restore, --export-xlsx, --import, --export-calendar, --due, --notify e --fascicolo), che si scrivono "
            "come per una cartella aggiungendo --database e l'indirizzo. Anche le foto delle schede e i documenti "
            "allegati sono conservati nel database, e ogni postazione li vede: il pulsante Apri della finestra degli "
            "allegati ne apre una copia, scritta in una cartella temporanea riservata all'utente ed eliminata alla "
            "chiusura del programma.",
            "Per trasferire nel database i dati di una cartella si usa vestrano --copy-data CARTELLA INDIRIZZO: la "
            "cartella resta com'è, il database deve essere vuoto e riceve tutti i dati o nessuno, comprese letture "
            "dei chilometri, piani di manutenzione, interventi, rifornimenti e la password di accesso; alla fine il "
            "programma confronta il "
            "numero di schede e le somme di controllo di ogni archivio. Lo stesso comando riporta i dati da un "
            "database in una cartella vuota. Se il server non risponde, o il collegamento si interrompe mentre si "
            "lavora, il programma lo segnala con il motivo indicato dal server e quanto scritto resta sullo schermo: "
            "basta ripetere l'operazione quando il server è di nuovo raggiungibile. Per aprire più in fretta gli "
            "elenchi, ogni postazione conserva nella propria cache (~/.cache/vestrano) una copia dei dati letti dal "
            "database, leggibile solo dal proprio utente: all'avvio successivo il programma chiede al server soltanto "
            "ciò che è cambiato nel frattempo e non usa mai una copia che non corrisponde al database (ricreato, "
            "ripristinato o diverso). La copia si può cancellare in ogni momento: viene rifatta alla lettura "
            "successiva.",
            "L'accesso al programma è protetto da una password, richiesta a ogni avvio; le lettere maiuscole e "
            "minuscole non vengono distinte. Per cambiarla, premere nella schermata di accesso il pulsante per il "
            "cambio della password, digitare la password attuale e poi due volte la nuova password. La password può "
            "contenere lettere, anche accentate, cifre e i simboli più comuni, come €; un carattere che il programma "
            "non può memorizzare, ad esempio una lettera greca, viene segnalato al momento del cambio. Si consiglia di "
            "scegliere una password facile da ricordare ma difficile da indovinare e di non comunicarla a persone non "
            "autorizzate.",
        });
    // The vehicle record screen. The body covers the fields a record holds and which ones are
    // required, navigation, the shared shortcut paragraph, photos and the slide show, duplicating,
    // attachments, search and chassis numbers. It then covers retiring sold or scrapped vehicles,
    // entering dates through the calendar, printing, export, CSV import, the cost figures under
    // the notes and the vehicle dossier.
    case Topic::VehicleCard:
        // kRecordKeys is the fourth paragraph here and the sixth in the Costs body. The shortcut
        // sentence right after it applies only to this screen, and putting it inside kRecordKeys
        // would make it appear under costs as well. Figures in this body, such as the photo size
        // and pixel limits, the slide interval, the attachment name length and the import caps of
        // 200 columns and 50,000 rows, are plain words. Nothing here derives them from another
        // value, so they change only when this text is edited.
        return paragraphs({
            "L'app Parco Automezzi permette di creare una dettagliata scheda descrittiva di ogni mezzo della propria "
            "flotta corredata di foto in cui registrare il tipo di veicolo, la destinazione e l'uso, la marca e il "
            "modello, il numero di targa e di telaio, l'anno di immatricolazione, il colore, il tipo di pneumatici "
            "montati, lo stato del veicolo, il tipo di alimentazione (benzina, diesel, elettricità, GPL, ibrida, "
            "metano), i cavalli fiscali o kW, la cilindrata, i chilometri percorsi e la data in cui è stata "
            "effettuata la lettura, il numero di posti, la portata massima e la classe di compatibilità ambientale.",
            "Nella scheda si possono inoltre annotare la compagnia assicurativa con il suo recapito telefonico e "
            "l'importo della polizza, gli incidenti subiti, il proprietario, l'autista e il meccanico con i rispettivi "
            "numeri di telefono, le date di scadenza della revisione, del tagliando, dell'assicurazione e del bollo e, "
            "infine, delle note libere.",
            "Per creare una nuova scheda premere il pulsante Nuovo, compilare i campi e premere Salva. Il tipo di "
            "veicolo, la marca, il modello e la targa sono obbligatori: se uno di questi campi è vuoto il programma "
            "lo segnala e la scheda non viene salvata. Il tasto Invio sposta il cursore sul campo successivo; la targa "
            "viene scritta automaticamente in lettere maiuscole. Per aggiornare una scheda già archiviata, "
            "richiamarla con i pulsanti di scorrimento (prima, precedente, successiva, ultima) o con la ricerca, "
            "modificarne i dati e premere Salva. Il numero visualizzato tra le frecce indica la posizione della "
            "scheda in archivio.",
            kRecordKeys,
            "Nella scheda dei veicoli Ctrl+D equivale al pulsante Duplica.",
            "Per associare una foto al veicolo premere Carica foto e scegliere un'immagine in formato JPEG o Bitmap: "
            "la foto viene archiviata insieme alla scheda quando si preme Salva. Gli altri pulsanti posti sotto la "
            "foto consentono di salvarne una copia in una cartella a scelta, di toglierla dalla scheda e di "
            "visualizzarla ingrandita a tutto schermo (un clic sulla foto chiude la finestra). Una scheda senza foto "
            "mostra l'immagine predefinita di un'automobile, come una foto il cui file supera i 256 MB o i 100 milioni "
            "di pixel.",
            "Il pulsante Slide show mostra a tutto schermo, una dopo l'altra, le foto di tutti i veicoli in archivio, "
            "cambiandole ogni 6 secondi e ricominciando dalla prima dopo l'ultima. Per terminare la presentazione è "
            "sufficiente fare clic sulla foto.",
            "Se la flotta comprende più veicoli simili, richiamare una scheda già archiviata e premere Duplica: i dati "
            "restano sullo schermo e, dopo le opportune modifiche (ad esempio la targa e il numero di telaio), "
            "premendo Salva vengono registrati in una nuova scheda. La nuova scheda non riprende la foto né i file "
            "allegati dell'originale, che resta invariata.",
            "Il pulsante Allega file apre una finestra in cui è possibile associare alla scheda fino a tre documenti "
            "di qualsiasi tipo, ciascuno con la propria descrizione. Il pulsante Sfoglia... copia il file scelto nella "
            "cartella Documenti_Allegati del programma; il pulsante Apri lo apre con il programma a cui è associato. "
            "Premere Applica e chiudi e poi Salva per registrare le modifiche nella scheda. Il nome di un file "
            "allegato "
            "può contenere al massimo 250 caratteri, esclusi quelli che la scheda non è in grado di registrare (ad "
            "esempio lettere cirilliche o ideogrammi): un file con un nome simile non viene copiato e il programma lo "
            "segnala; è sufficiente rinominarlo e sceglierlo di nuovo.",
            "Il pulsante Trova consente di cercare le schede in archivio indicando uno o più dati del veicolo, come la "
            "targa, la marca o l'autista; facendo doppio clic su un veicolo dell'elenco dei risultati la sua scheda "
            "viene visualizzata sullo schermo.",
            "Il campo Telaio accetta il numero di telaio completo (il VIN di 17 caratteri, fino a 40 caratteri). La "
            "scheda ne conserva i primi 10 caratteri, come le versioni precedenti del programma; il numero intero "
            "viene registrato a parte e compare nella scheda finché i suoi primi 10 caratteri restano quelli della "
            "scheda. La ricerca (campo Telaio, anche con una sola parte del numero), l'esportazione in Excel e "
            "l'importazione da file CSV usano il numero completo.",
            "Un veicolo venduto o demolito non si cancella: richiamarne la scheda, premere Dismissione, scegliere "
            "Venduto o Demolito (Alt+V, Alt+D), indicare la data e, se si vuole, una nota (per esempio l'acquirente) "
            "e premere Registra. La scheda resta in archivio con i suoi costi, la foto e i documenti, e sulla foto "
            "compare la scritta VENDUTO o DEMOLITO con la data. Il veicolo esce dal promemoria all'ingresso, dagli "
            "elenchi delle scadenze e delle manutenzioni in scadenza, dal calendario esportato e dagli avvisi, ma la "
            "ricerca lo trova sempre. Per rimetterlo in servizio premere di nuovo Dismissione, scegliere In servizio "
            "(Alt+I) e premere Registra.",
            "Le date di scadenza della revisione, del tagliando, dell'assicurazione e del bollo, così come la data di "
            "lettura dei chilometri, si inseriscono con il calendario: premendo un tasto qualsiasi in uno di questi "
            "campi si apre il calendario, si sceglie il giorno e si preme Importa; i tasti Canc e Backspace cancellano "
            "la data. Queste date alimentano gli elenchi dell'app Scadenze Imminenti: dopo aver effettuato una "
            "revisione o un tagliando, rinnovato l'assicurazione o pagato il bollo, è importante aggiornare la scheda "
            "con la data della scadenza successiva.",
            "I pulsanti Anteprima e Stampa consentono di visualizzare sullo schermo l'anteprima di stampa della "
            "scheda, foto compresa, e di stamparla. Il pulsante Esporta archivio in Excel crea un foglio di lavoro "
            "con tutti i veicoli registrati, che potrà essere aperto con qualsiasi software in grado di gestire i "
            "file in formato XLS.",
            "Il pulsante Importa da file (la cartella aperta accanto a Esporta) aggiunge all'archivio le schede di "
            "un foglio di calcolo salvato in formato CSV da Excel o LibreOffice (separatore punto e virgola o "
            "virgola, testo UTF-8 o Windows). Un'anteprima associa ogni colonna del file al campo della scheda con "
            "lo stesso nome; l'associazione si può cambiare con le caselle a sinistra. Le righe con problemi (una "
            "data che non esiste, un campo obbligatorio vuoto, un testo più lungo del campo, un carattere che "
            "l'archivio non può contenere) sono in rosso, con la descrizione del problema. Un valore si corregge "
            "direttamente nella griglia con un doppio clic sulla cella (o digitando), e il tasto F8 porta alla riga "
            "successiva con problemi. La griglia mostra i valori come verranno registrati (le date gg/mm/aaaa, la "
            "targa maiuscola, come quando la si digita) e il riepilogo nomina le colonne che non verranno "
            "importate. Il pulsante Importa si attiva solo quando nessuna riga ha problemi e aggiunge tutte le "
            "righe in una volta: se il programma si interrompe a metà, alla riapertura l'archivio torna com'era e "
            "l'importazione si può ripetere senza doppioni. La scelta delle colonne viene ricordata per il file "
            "successivo con la stessa intestazione. Si importano al massimo 200 colonne e 50.000 righe per "
            "volta.",
            "Sotto le note la scheda mostra quanto è costato il veicolo: il costo totale di tutti gli anni del "
            "registro dei costi, quello dell'anno in corso e il costo al km, cioè i costi sostenuti tra la prima e "
            "l'ultima lettura del contachilometri divisi per i km percorsi tra le due. I costi seguono la targa "
            "(spazi e maiuscole non contano); le voci annullate non sono conteggiate.",
            "Il pulsante Fascicolo... apre il fascicolo del veicolo, da vedere in anteprima, stampare o salvare in "
            "PDF (Salva PDF...): la scheda con la foto, le quattro scadenze, il piano di manutenzione con gli "
            "interventi fatti, tutti i costi della targa anno per anno con i totali per causale e per anno, il "
            "costo al km e il consumo medio di carburante, l'elenco dei documenti allegati. I documenti PDF e le "
            "immagini allegati vengono aggiunti in fondo come pagine (al massimo 50 pagine per documento); un "
            "documento danneggiato o protetto da password viene sostituito da una pagina che lo segnala. Per "
            "preparare i fascicoli di molti veicoli senza aprire il programma: vestrano --fascicolo TARGA "
            "FILE.pdf.",
        });
    // The maintenance plan reached from the vehicle card. The body covers recurring items due by
    // distance, by time or at whichever limit comes first, how the four record deadlines always
    // appear in the plan, and recording a completed job with its optional cost. It also covers how
    // odometer readings are gathered and turned into estimated dates, and the fleet-wide list of
    // items falling due.
    case Topic::Maintenance:
        // The text's own example, "every 30,000 km or 12 months", means the item falls due at the
        // first of the two limits. The same body states the proposed next dates: a revision after
        // 2 years, or 4 the first time after registration, and tax and insurance after one year.
        // These figures are words only and have to be kept in step by hand.
        return paragraphs({
            "Il pulsante Manutenzione della scheda del veicolo apre il piano di manutenzione di quel veicolo: "
            "ogni voce (tagliando, cambio gomme, distribuzione, revisione, bollo, assicurazione o una voce propria) "
            "si ripete ogni tanti chilometri, ogni tanti mesi o al primo dei due limiti, per esempio \"ogni 30.000 "
            "km o 12 mesi\". Per ogni voce il piano riporta l'intervallo, l'ultima volta che è stata fatta, la "
            "prossima scadenza e quanti chilometri o giorni mancano; le voci sono ordinate dalla più vicina.",
            "Le quattro scadenze della scheda (revisione, tagliando, assicurazione, bollo) compaiono sempre nel "
            "piano con la data scritta sulla scheda. Aggiungi apre una nuova voce: scegliendone una dall'elenco "
            "si compilano gli intervalli consigliati, che si possono cambiare; scrivendo un nome proprio si crea "
            "una voce nuova. Il preavviso (in chilometri o in giorni) dice quanto prima la voce deve comparire tra "
            "le manutenzioni in scadenza. Modifica cambia la voce scelta, Rimuovi la toglie dal piano (gli "
            "interventi già fatti restano nello storico).",
            "Fatto (oppure Invio o un doppio clic sulla voce) registra l'intervento: la data, i chilometri letti "
            "sul contachilometri, il costo se si vuole e una nota. Il costo diventa anche una voce dei costi "
            "sostenuti dell'anno dell'intervento, con la causale giusta (Revisione, Tagliando, Assicurazione, "
            "Bollo, Manutenzione ordinaria...). Per le scadenze della scheda il programma propone la prossima data "
            "(la revisione dopo 2 anni, 4 la prima volta dall'immatricolazione; bollo e assicurazione dopo un "
            "anno), che si può correggere, e la scrive sulla scheda. Sotto il piano compare lo storico degli "
            "interventi fatti, dal più recente.",
            "I chilometri di ogni veicolo vengono dalle letture: ogni volta che si salva una scheda con un nuovo "
            "valore di Chilometri percorsi e Data lettura, ogni rifornimento e ogni intervento con i chilometri "
            "aggiungono una lettura. Una lettura più bassa di una precedente, o un salto che nessun veicolo può "
            "fare, viene segnalata prima di registrarla. Dalla media dei chilometri al giorno delle letture "
            "recenti il programma stima quando ogni voce raggiungerà i suoi chilometri: quelle date sono indicate "
            "con \"circa\".",
            "Il pulsante Manutenzioni in scadenza del menu delle scadenze elenca, per tutto il parco, le voci già "
            "scadute o entro il loro preavviso, dalla più vicina, con i chilometri o i giorni che mancano; "
            "l'elenco si può stampare e la finestra si può ingrandire. Le stesse voci compaiono nel promemoria "
            "all'ingresso nel programma e nel calendario esportato, con la data stimata.",
        });
    // The deadlines workspace. The body covers the four orange buttons and their lists, printing,
    // the checkbox that adds sold or scrapped vehicles, export of a calendar file with one all-day
    // event per deadline, and command-line use for scheduled jobs: calendar export, a
    // tab-separated list of items due, and CSV import of odometer readings and maintenance plans.
    case Topic::Deadlines:
        // The seven-day window is written into several paragraphs here and also into the MainMenu,
        // Notices and Situation bodies. Each mention is a separate literal, so changing the window
        // means finding and editing every one of them.
        return paragraphs({
            "L'app Scadenze Imminenti consente di monitorare, per ciascun veicolo, le scadenze relative alla "
            "revisione, al tagliando, al rinnovo dell'assicurazione e al pagamento del bollo sulla base dei dati "
            "inseriti nell'archivio del parco automezzi.",
            "Premendo uno dei quattro pulsanti arancioni (Revisione, Tagliando, Assicurazione, Bollo) si apre "
            "l'elenco dei veicoli la cui scadenza del tipo scelto è già trascorsa oppure cade entro i prossimi 7 "
            "giorni. Per ogni veicolo l'elenco riporta il tipo, la marca e il modello, la targa, la data di scadenza e "
            "i chilometri percorsi.",
            "Il pulsante Stampa stampa l'elenco visualizzato, con la data di stampa a piè di pagina; il pulsante "
            "Chiudi riporta al menu delle scadenze.",
            "Gli elenchi non comprendono i veicoli venduti o demoliti (pulsante Dismissione della scheda): la casella "
            "Includi veicoli venduti o demoliti, sotto l'elenco (Alt+V), li aggiunge. Anche l'elenco delle "
            "manutenzioni in scadenza ha questa casella; il promemoria all'ingresso, il calendario esportato e gli "
            "avvisi li lasciano sempre fuori.",
            "Il pulsante Esporta calendario salva nella cartella del programma il file Scadenze.ics con tutte le "
            "scadenze dei veicoli, comprese quelle già trascorse e non ancora rinnovate, e le voci dei piani di "
            "manutenzione con la loro data prevista, ciascuna come evento di un giorno intero con un avviso 7 giorni "
            "prima; il titolo dell'evento riporta il tipo di scadenza, la targa, la marca e il modello (per esempio "
            "\"Revisione AB123CD (Fiat Ducato)\"), la descrizione l'autista e il suo telefono. Dopo il salvataggio "
            "il programma chiede se aprire subito il file con il calendario del computer. Il file si può importare "
            "in qualsiasi programma di calendario (Outlook, Google Calendar, Thunderbird, il calendario del telefono); "
            "esportandolo di nuovo, gli eventi già importati vengono aggiornati invece che duplicati.",
            "Per tenere il calendario sempre aggiornato senza aprire il programma, un'operazione pianificata può "
            "eseguire il comando: vestrano --data-dir CARTELLA --export-calendar FILE, che scrive lo stesso file "
            "senza aprire alcuna finestra, per esempio in una cartella condivisa a cui è abbonato il calendario.",
            "Per le operazioni pianificate e gli script, il comando vestrano --data-dir CARTELLA --due scrive, una "
            "per riga, le scadenze e le manutenzioni già trascorse o che cadono entro il loro preavviso, dalla più "
            "urgente: targa, voce, data di scadenza, chilometri rimasti e giorni rimasti, separati da tabulazioni (un "
            "numero negativo indica una scadenza superata, un campo vuoto un valore che non si può calcolare); i "
            "veicoli venduti o demoliti sono esclusi, a meno di aggiungere --includi-dismessi. Le "
            "letture del contachilometri e i piani di manutenzione si importano da un file CSV con vestrano "
            "--data-dir CARTELLA --import letture FILE.csv (colonne Targa, Data, Km) e vestrano --data-dir CARTELLA "
            "--import manutenzioni FILE.csv (colonne Targa, Voce, Ogni km, Ogni mesi, Ultima data, Ultimi km): le "
            "righe vengono aggiunte tutte oppure nessuna, e il programma indica la prima riga con un problema, per "
            "esempio una targa che nessun veicolo ha, una lettura più bassa di una precedente o un salto di "
            "chilometri che nessun veicolo può fare.",
            "Gli elenchi vengono ricavati ogni volta dall'archivio del parco automezzi e non conservano alcuna "
            "informazione propria. Dopo aver provveduto a una scadenza, ad esempio dopo aver pagato il bollo, "
            "richiamare la scheda del veicolo nell'app Parco Automezzi, inserire con il calendario la data della "
            "scadenza successiva e premere Salva: il veicolo tornerà nell'elenco soltanto 7 giorni prima della nuova "
            "scadenza.",
        });
    // The costs workspace. The body covers opening a year, entering a cost and its required
    // fields, the paid flag and the list of unpaid costs, navigation and copying vehicle data from
    // the fleet archive, and the shared shortcut paragraph. It then covers search, printing and
    // export, CSV import, cancelling a record instead of deleting it, and links to the summary and
    // the charts.
    case Topic::Costs:
        // kCostsFirst opens this body, and kRecordKeys, the same literal used on the vehicle card,
        // is the sixth paragraph, so editing either one changes this text. The CSV paragraph gives
        // worked amounts for the user: "0.500" is read as fifty cents and "1.500" as one thousand
        // five hundred euro, because a dot followed by three digits is treated as a thousands mark
        // there.
        return paragraphs({
            kCostsFirst,
            "Per iniziare, digitare l'anno solare con quattro cifre nel campo Anno e premere Apri: si apre la "
            "schermata delle schede costi di quell'anno. Ogni anno ha un proprio archivio, che viene creato "
            "automaticamente alla prima registrazione.",
            "Per registrare una spesa premere Nuovo, compilare i campi e premere Salva. Sono obbligatori la marca, il "
            "modello e la targa del veicolo e la causale della spesa; il giorno e il mese si scelgono dagli elenchi e "
            "l'importo si indica in euro, con la virgola come separatore dei decimali: entrando nel campo il suo "
            "contenuto viene selezionato, così che la cifra digitata lo sostituisca, e un importo che non è un numero "
            "valido viene segnalato al salvataggio. Il tasto Invio sposta il cursore sul campo successivo.",
            "La casella Saldato indica se la spesa è già stata pagata. Il pulsante dei pagamenti da saldare apre "
            "l'elenco delle spese dell'anno non ancora saldate: facendo doppio clic su una riga si richiama la scheda, "
            "che potrà essere aggiornata una volta effettuato il pagamento.",
            "I pulsanti di scorrimento permettono di sfogliare le schede dell'anno una alla volta. Il pulsante per "
            "importare i dati del veicolo apre la ricerca nell'archivio del parco automezzi e copia nella scheda "
            "costi il tipo, la marca, il modello, il colore, l'alimentazione e la targa del veicolo scelto, così da "
            "non doverli digitare ogni volta.",
            kRecordKeys,
            "Il pulsante Trova consente di cercare le schede costi dell'anno in base ai dati inseriti; il pulsante "
            "Stampa stampa la scheda visualizzata e il pulsante Esporta crea un foglio di lavoro di Microsoft Excel "
            "con tutte le schede dell'anno.",
            "Il pulsante Importa da file aggiunge all'anno aperto i costi di un foglio di calcolo salvato in formato "
            "CSV, con un'anteprima delle righe e dei loro problemi come per le schede dei veicoli. La colonna Data "
            "saldo (gg/mm/aaaa) deve contenere date dell'anno aperto: giorno e mese della scheda si ricavano da "
            "essa. Gli importi possono avere la virgola o il punto decimale, il punto delle migliaia e il simbolo "
            "€ (0.500 vale cinquanta centesimi, 1.500 millecinquecento euro); la colonna Saldato accetta Sì o No. "
            "Nulla viene registrato finché una riga ha un problema.",
            "Una scheda registrata per errore non si cancella: si annulla. Richiamata la scheda, premere Annulla "
            "scheda, indicare il motivo e la data dell'annullamento (proposta quella di oggi) e confermare. La scheda "
            "resta in archivio e si può ancora consultare: sulla schermata compare la scritta ANNULLATA barrata in "
            "rosso con il motivo e la data, e l'importo appare barrato. Una scheda annullata non si può salvare, non "
            "compare tra i pagamenti da saldare e non entra in nessun totale: né nella ricerca, dove compare barrata "
            "con la parola ANNULLATA, né nel riepilogo, nei grafici statistici o nell'esportazione in Excel. Il "
            "pulsante Ripristina scheda la rimette in vigore.",
            "Dal menu dei costi si accede inoltre al riepilogo dei costi sostenuti, che elenca e somma le spese di un "
            "periodo, eventualmente limitate a una targa e a una causale, e ai grafici statistici, che mostrano il "
            "totale di ciascun mese dell'anno in un grafico a torta o a barre tridimensionali. Sia il riepilogo sia i "
            "grafici possono essere stampati.",
        });
    // The cost summary. The body covers choosing year, cause, plate and period, the rule that an
    // empty cause or plate field means all of them, the listed rows and their total excluding
    // cancelled records, searching within the list, and printing.
    case Topic::CostSummary:
        // Four literals, so the returned text has three blank-line separators.
        return paragraphs({
            "L'app Riepilogo costi sostenuti consente di ottenere il resoconto delle spese sostenute in un certo "
            "intervallo di tempo.",
            "Nella schermata di selezione indicare l'anno, la causale delle spese da considerare, la targa del "
            "veicolo (che si può anche scegliere dall'archivio del parco automezzi con il pulsante posto accanto al "
            "campo) e l'intervallo di tempo, cioè il giorno e il mese iniziali e quelli finali. Lasciando vuoto il "
            "campo della causale vengono considerate tutte le causali; lasciando vuoto il campo della targa vengono "
            "considerati tutti i veicoli.",
            "Il riepilogo elenca, una per riga, le spese dell'intervallo che corrispondono ai criteri scelti e "
            "riporta il totale complessivo degli importi. Le schede annullate non vengono elencate né sommate. Per "
            "trovare una voce nell'elenco digitare una o più parole e premere Trova.",
            "Il pulsante Stampa stampa il riepilogo visualizzato, con l'intervallo di tempo e il totale.",
        });
    // The monthly statistics. The body covers choosing a year, the twelve monthly totals excluding
    // cancelled records and rounded to the euro, switching between 3D bars and a pie chart, and
    // printing with a chosen number of copies.
    case Topic::Statistics:
        // Four paragraphs. The text names bars as the first chart shown and the pie as the
        // alternative reached by the toggle button.
        return paragraphs({
            "L'app Statistiche costi mensili consente di visualizzare e stampare grafici statistici dei costi "
            "sostenuti in ciascun mese dell'anno per i veicoli della flotta automezzi.",
            "Per iniziare, digitare l'anno solare con quattro cifre e premere Apri: il programma somma le spese "
            "registrate in ciascun mese di quell'anno, tranne quelle annullate, e mostra i dodici totali, "
            "arrotondati all'euro, in un grafico a barre tridimensionali.",
            "Il grafico può essere visualizzato anche a torta, che evidenzia il peso di ciascun mese sul totale "
            "dell'anno; l'apposito pulsante passa da un tipo di grafico all'altro. Per esaminare un altro anno "
            "tornare alla scelta dell'anno e indicarne uno diverso.",
            "Il pulsante Stampa stampa il grafico visualizzato insieme agli importi di ciascun mese, nel numero di "
            "copie indicato.",
        });
    // Export of the vehicle archive. The body covers the older .xls file written to the program
    // folder and replaced on each export, the offer to open it, and the .xlsx workbook with typed
    // columns and a frozen, filtered header row, which can also be produced from the command line.
    case Topic::VehicleExport:
        // Three paragraphs, the same structure as the cost export body below.
        return paragraphs({
            "Il pulsante Esporta archivio consente di esportare tutti i veicoli registrati nel parco automezzi in un "
            "foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di gestire "
            "i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office).",
            "Il file Parco_Automezzi.xls viene creato nella cartella del programma, sostituendo quello di una "
            "precedente esportazione. Al termine il programma chiede se si desidera aprirlo subito: rispondendo Sì il "
            "file viene aperto con il foglio di calcolo predefinito, dal quale potrà essere salvato con un nome "
            "qualsiasi e nella cartella desiderata. Il file di una precedente esportazione deve essere chiuso prima "
            "di esportare di nuovo.",
            "Il pulsante Esporta in .xlsx crea invece Parco_Automezzi.xlsx, una cartella di lavoro nel formato "
            "attuale di Excel: targhe, telai e numeri di telefono restano testo, le date di scadenza sono date, la "
            "riga d'intestazione è in grassetto, bloccata e con i filtri. Lo stesso file si può creare senza aprire "
            "il programma, ad esempio da un'operazione pianificata, con il comando vestrano --data-dir CARTELLA "
            "--export-xlsx veicoli FILE.",
        });
    // Export of one year's costs. It follows the vehicle export body paragraph for paragraph, and
    // adds that cancelled records are left out and that a number column gives each record's
    // position in the archive.
    case Topic::CostExport:
        // Many sentences here repeat the vehicle export body word for word but are separate
        // literals rather than shared constants, so editing one of the two bodies leaves the other
        // unchanged.
        return paragraphs({
            "Il pulsante Esporta archivio consente di esportare tutte le schede dei costi registrate in un anno "
            "solare in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in "
            "grado di gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office).",
            "Vengono esportate le schede dell'anno aperto nella schermata dei costi, tranne quelle annullate; la "
            "colonna N. riporta il numero della scheda nell'archivio. Il file Costi_Sostenuti.xls "
            "viene creato nella cartella del programma, sostituendo quello di una precedente esportazione. Al "
            "termine il programma chiede se si desidera aprirlo subito: rispondendo Sì il file viene aperto con il "
            "foglio di calcolo predefinito, dal quale potrà essere salvato con un nome qualsiasi e nella cartella "
            "desiderata. Il file di una precedente esportazione deve essere chiuso prima di esportare di nuovo.",
            "Il pulsante Esporta in .xlsx crea invece Costi_Sostenuti.xlsx, una cartella di lavoro nel formato "
            "attuale di Excel: gli importi sono numeri in euro che si possono sommare, le date sono date, targhe e "
            "numeri di telefono restano testo, la riga d'intestazione è in grassetto, bloccata e con i filtri. Per "
            "un'operazione pianificata: vestrano --data-dir CARTELLA --export-xlsx ANNO FILE.",
        });
    // Backup and restore. The body covers when automatic backups run, how many are kept, the file
    // list with record counts and SHA-256 digests inside each archive, the warning for old
    // backups, and the dialog's backup, verify and restore actions. It also covers the folders
    // saved before a restore, how backup and restore behave when data are in a database, and the
    // command-line backup and verify options with their exit codes.
    case Topic::Backup:
        // The timings and counts given here are words only: 24 hours before a new backup at login,
        // every 4 hours while open, 30 kept archives plus one per month for a year, 3 kept restore
        // folders, and 7 days before a warning. The exit codes 0 and 1 stated for the command-line
        // options have to match whatever the program returns.
        return paragraphs({
            "Vestrano 3.0 conserva da sé una copia di tutti i dati: l'archivio dei veicoli, i registri dei costi di "
            "ogni anno, la password, le foto e i documenti allegati. Dopo l'inserimento della password, se l'ultimo "
            "backup ha più di 24 ore, ne viene eseguito uno nuovo mentre si continua a lavorare; l'avanzamento è "
            "indicato nella schermata principale. Mentre il programma resta aperto, un backup viene eseguito anche "
            "dopo i primi dati salvati, ogni 4 ore se i dati sono cambiati e alla chiusura se ci sono modifiche che "
            "nessun backup contiene ancora. Ogni backup è un file Vestrano_AAAA-MM-GG_HHMMSS.zip nella "
            "cartella Backup della cartella dei dati; vengono conservati gli ultimi 30 e, per un anno, il più recente "
            "di ogni mese. Il backup appena eseguito e quello che si sta ripristinando non vengono mai eliminati. Un "
            "backup con una data futura, scritto da un computer con l'orologio avanti, non conta come il più recente.",
            "Ogni backup contiene l'elenco dei suoi file, con il numero di schede e l'impronta SHA-256 di ciascuno, e "
            "viene riletto e confrontato con questo elenco prima di prendere il suo nome definitivo. Se un backup non "
            "riesce (ad esempio perché il disco è pieno) il programma ne spiega il motivo e i backup precedenti "
            "restano intatti. Se l'ultimo backup riuscito ha più di 7 giorni, all'ingresso compare un avviso.",
            "Il pulsante Backup e ripristino della schermata principale elenca i backup con la data, la dimensione, "
            "il numero di schede dei veicoli, il numero di registrazioni dei costi di ciascun anno e il tipo: "
            "automatico, manuale o prima di un ripristino. Esegui backup ora salva subito una copia dei dati. "
            "Verifica rilegge per intero il backup scelto e dice se ogni file è integro o che cosa è danneggiato.",
            "Ripristina rimette i dati com'erano al momento del backup scelto nell'elenco. Prima di tutto il "
            "programma verifica l'intero backup, poi mette da parte i dati attuali nella cartella "
            "Prima_del_ripristino_AAAA-MM-GG_HHMMSS dentro la cartella Backup e solo allora sostituisce i file; se "
            "qualcosa non riesce, i dati attuali restano come erano. I file creati dopo il backup (ad esempio il "
            "registro di un anno più recente) vanno anch'essi in quella cartella. Durante il ripristino nessuna copia "
            "del programma può salvare in questa cartella dei dati.",
            "Anche le cartelle Prima_del_ripristino compaiono nell'elenco, con il tipo prima di un ripristino: "
            "Ripristina rimette i dati come erano prima di quel ripristino e Verifica controlla che i loro file siano "
            "integri. Vengono conservate le 3 più recenti, e mai quella da cui si sta ripristinando.",
            "Quando i dati sono in un database PostgreSQL, il backup legge tutti i dati dal database così come sono "
            "in un unico istante e scrive un file dello stesso formato nella cartella Backup della cartella dei dati "
            "della postazione: un backup fatto da un database si può ripristinare in una cartella e viceversa. Il "
            "backup comprende anche la password di accesso conservata nel database. Il "
            "ripristino in un database salva prima i dati attuali in un nuovo backup, poi sostituisce tutto il "
            "contenuto del database, password compresa, in un'unica operazione: se qualcosa non riesce, o il "
            "programma viene interrotto, il database resta com'era. Anche con un database il backup viene eseguito "
            "dopo i primi dati salvati, ogni 4 ore se i dati sono cambiati e alla chiusura, quando una postazione "
            "qualsiasi ha salvato modifiche che nessun backup di questa postazione contiene ancora.",
            "Per un backup pianificato, ad esempio ogni notte, si può avviare il programma con: vestrano --data-dir "
            "CARTELLA --backup. Il programma esegue un backup ed esce con il codice 0, oppure con il codice 1 e il "
            "motivo dell'errore. Allo stesso modo vestrano --verify-backup ARCHIVIO verifica un backup ed esce con il "
            "codice 0 se è integro, oppure con il codice 1 e il motivo per cui è danneggiato.",
        });
    // The fuel log of a vehicle. The body covers the columns of the log and the consumption chart,
    // how consumption is computed, entering a refuelling and optionally copying it into the costs,
    // the warnings for suspicious entries, xlsx export, and fleet-wide CSV import from the command
    // line.
    case Topic::Fuel:
        // A worked case of the rule stated here: a full tank at 10,000 km, a partial fill of 20
        // litres, then a full tank of 30 litres at 10,625 km gives (20 + 30) / 625 × 100 = 8
        // litres per 100 km. The first full tank only sets the starting point, and the partial
        // fill has no figure of its own. The warning band is described as half again above or a
        // third below the usual consumption.
        return paragraphs({
            "Il pulsante Carburante della scheda di un veicolo apre il registro dei suoi rifornimenti: per ognuno la "
            "data, i km segnati dal contachilometri, i litri, l'importo, se è stato fatto il pieno e il consumo in "
            "litri ogni 100 km. Sotto l'elenco, un grafico mostra come è andato il consumo nel tempo.",
            "Il consumo si calcola da un pieno al pieno successivo: i litri del secondo pieno, sommati a quelli dei "
            "rifornimenti parziali fatti nel frattempo, divisi per i km percorsi tra i due pieni. Il primo pieno "
            "serve solo da partenza, e i rifornimenti parziali non hanno un consumo proprio.",
            "Per un nuovo rifornimento si scrivono la data (gg/mm/aaaa, oppure si sceglie dal calendario), i km, i "
            "litri e l'importo, si indica se è stato fatto il pieno e si preme Registra (o Invio fino al pulsante). "
            "Con la casella Registra anche nei costi, il rifornimento compare anche nel registro dei costi dell'anno "
            "della sua data, con la causale Rifornimento carburante. Ogni rifornimento aggiunge anche una lettura "
            "del contachilometri allo storico del veicolo.",
            "Mentre si scrive, una riga in rosso avverte se il rifornimento sembra sbagliato: km che non superano "
            "quelli del rifornimento precedente, o un consumo molto lontano da quello solito del veicolo (la metà in "
            "più, o un terzo in meno). Al momento di registrare il programma chiede se procedere comunque. Il "
            "pulsante Esporta in .xlsx salva l'elenco dei rifornimenti in una cartella di lavoro di Excel.",
            "I rifornimenti di tutta la flotta si possono anche importare da un file CSV con vestrano --data-dir "
            "CARTELLA --import rifornimenti FILE.csv (colonne Targa, Data, Km, Litri, Importo, Pieno; Pieno vale Sì "
            "o No, vuoto è No): le righe vengono aggiunte tutte oppure nessuna, ognuna con la sua lettura del "
            "contachilometri, e il programma indica la prima riga con un problema, per esempio una targa che nessun "
            "veicolo ha, una data sbagliata o litri che non sono un numero.",
        });
    // Notices while the program is closed. The body covers the desktop notification at login and
    // daily at 9, once per item per day, the email summary settings with the password kept in the
    // desktop keyring, the test message and its error explanations, and the command-line notify
    // options with their exit codes.
    case Topic::Notices:
        // Several paragraphs here are split across literals in mid-phrase, for example before
        // "giorni" and after "in". Only the commas mark paragraph breaks, so those splits don't
        // show in the returned text.
        return paragraphs({
            "Le scadenze e le manutenzioni possono arrivare anche quando Vestrano è chiuso. Il pulsante Avvisi in "
            "basso "
            "nella schermata principale apre la schermata Avvisi delle scadenze: la casella Avvisami anche a programma "
            "chiuso fa comparire, all'accesso al desktop e ogni giorno alle 9, un avviso del desktop con le scadenze "
            "superate o vicine (le date delle schede entro 7 giorni e le manutenzioni entro il loro preavviso in "
            "giorni "
            "o chilometri). Ogni scadenza viene avvisata una volta al giorno; il pulsante Apri Vestrano dell'avviso "
            "avvia il programma, che dopo la password mostra il promemoria. Gli avvisi valgono solo per l'utente del "
            "computer che li attiva, e si tolgono togliendo il segno dalla casella.",
            "Nella stessa schermata si imposta il riepilogo per posta elettronica: il server SMTP, la porta, la "
            "sicurezza (STARTTLS o TLS), l'utente, la password, il mittente e i destinatari separati da una virgola. "
            "Salva conserva le impostazioni e mette la password nel portachiavi del desktop, mai in un file; se il "
            "portachiavi non c'è, il programma lo dice. Invia prova manda subito un messaggio di prova e, se non "
            "arriva, spiega in italiano se il server non risponde, se ha rifiutato l'utente o la password o se il suo "
            "certificato non è attendibile.",
            "Per un'operazione pianificata: vestrano --notify mostra l'avviso del desktop ed esce; vestrano --notify "
            "--email invia anche il riepilogo per posta, raggruppato per veicolo, quando c'è qualcosa di nuovo "
            "dall'ultimo invio del giorno. Su un server senza portachiavi la password si può dare nella variabile "
            "VESTRANO_SMTP_PASSWORD. Il codice di uscita è 0 se è riuscito (anche quando non c'è un servizio di "
            "notifiche: lo dice una riga sullo standard error), 1 se i dati non si possono leggere o la posta non è "
            "partita, con il motivo.",
        });
    // The situation window. The body covers the combined list of record deadlines, maintenance
    // items and unpaid costs of every year, the default ordering and click-to-sort columns, the
    // per-vehicle totals with a fleet total, the checkbox for retired vehicles, and what a double
    // click or Enter opens for each kind of row.
    case Topic::Situation:
        // Four paragraphs. The text gives the default order as deadlines and maintenance from the
        // nearest, followed by unpaid costs from the oldest, and says printing keeps the order
        // currently shown.
        return paragraphs({
            "Il pulsante Situazione in basso nella schermata principale mostra in un'unica finestra tutto ciò che "
            "richiede attenzione: le scadenze delle schede (revisione, tagliando, assicurazione e bollo) già "
            "superate o entro i prossimi 7 giorni, le manutenzioni del piano scadute o entro il loro preavviso, e "
            "tutti i costi non ancora saldati di tutti gli anni del registro. La colonna Tipo dice di che cosa si "
            "tratta: Scadenza, Manutenzione o Da saldare.",
            "All'apertura l'elenco mostra prima le scadenze e le manutenzioni, dalla più vicina, poi i pagamenti da "
            "saldare, dal più vecchio. Un clic sul titolo di una colonna ordina l'elenco per quella colonna; un "
            "secondo clic inverte l'ordine. Le date superate sono in rosso.",
            "Sotto l'elenco, i Totali per veicolo riportano per ogni targa quante scadenze e manutenzioni ha e "
            "quanti pagamenti da saldare, con il loro importo; in fondo il totale di tutto il parco. I costi annullati "
            "non entrano nell'elenco né nei totali. I veicoli venduti o demoliti restano fuori, a meno di mettere "
            "il segno nella casella Includi i veicoli venduti o demoliti.",
            "Un doppio clic (o Invio) su una scadenza o una manutenzione apre la scheda del veicolo; su un "
            "pagamento da saldare apre la schermata dei costi sostenuti in quell'anno, con il costo già caricato, "
            "pronto da segnare come saldato e salvare. Un doppio clic su una riga dei totali apre la scheda del "
            "veicolo. Stampa stampa l'elenco nell'ordine mostrato, seguito dai totali.",
        });
    }
    // As in title, this is reached only for a value that no case handles, and the caller gets an
    // empty QString.
    return {};
}

} // namespace help
