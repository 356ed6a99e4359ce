<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AIModelTableViewCell</name>
    <message>
        <source>Get AI Insights</source>
        <translation>KI-Einblicke erhalten</translation>
    </message>
</context>
<context>
    <name>AIResultTableViewCell</name>
    <message>
        <source>AI Breed Profile</source>
        <translation>KI-Rasseprofil</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Überblick</translation>
    </message>
    <message>
        <source>Home &amp; Owner</source>
        <translation>Zuhause &amp; Halter</translation>
    </message>
    <message>
        <source>Diet</source>
        <translation>Ernährung</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Gesundheit</translation>
    </message>
    <message>
        <source>Exercise</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Fun Fact</source>
        <translation>Kurioses</translation>
    </message>
    <message>
        <source>Generate Again</source>
        <translation>Neu erzeugen</translation>
    </message>
</context>
<context>
    <name>ActivityViewController</name>
    <message>
        <source>Photo to share</source>
        <translation>Zu teilendes Foto</translation>
    </message>
    <message>
        <source>The picture the sheet passes on</source>
        <translation>Das Bild, das weitergegeben wird</translation>
    </message>
    <message>
        <source>JPEG image</source>
        <translation>JPEG-Bild</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Speichern unter …</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Bild kopieren</translation>
    </message>
    <message>
        <source>Open With…</source>
        <translation>Öffnen mit …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>JPEG Images</source>
        <translation>JPEG-Bilder</translation>
    </message>
    <message>
        <source>%1 Files</source>
        <translation>%1-Dateien</translation>
    </message>
    <message>
        <source>Open in %1</source>
        <translation>In %1 öffnen</translation>
    </message>
    <message>
        <source>The photo could not be saved as %1 (%2).</source>
        <translation>Das Foto konnte nicht als %1 gespeichert werden (%2).</translation>
    </message>
    <message>
        <source>The photo could not be put on the clipboard.</source>
        <translation>Das Foto konnte nicht in die Zwischenablage gelegt werden.</translation>
    </message>
    <message>
        <source>The photo could not be prepared for another application (%1).</source>
        <translation>Das Foto konnte nicht für ein anderes Programm vorbereitet werden (%1).</translation>
    </message>
    <message>
        <source>No application on this computer opened the photo.</source>
        <translation>Kein Programm auf diesem Computer hat das Foto geöffnet.</translation>
    </message>
</context>
<context>
    <name>Breed</name>
    <message>
        <source>Mixed / don&apos;t know</source>
        <translation>Mischling / weiß nicht</translation>
    </message>
    <message>
        <source>Mixed Breed</source>
        <translation>Mischling</translation>
    </message>
    <message>
        <source>Affenpinscher</source>
        <translation>Affenpinscher</translation>
    </message>
    <message>
        <source>Afghan Hound</source>
        <translation>Afghanischer Windhund</translation>
    </message>
    <message>
        <source>Airedale Terrier</source>
        <translation>Airedale Terrier</translation>
    </message>
    <message>
        <source>Alaskan Malamute</source>
        <translation>Alaskan Malamute</translation>
    </message>
    <message>
        <source>American Staffordshire Terrier</source>
        <translation>American Staffordshire Terrier</translation>
    </message>
    <message>
        <source>Appenzeller Sennenhund</source>
        <translation>Appenzeller Sennenhund</translation>
    </message>
    <message>
        <source>Australian Kelpie</source>
        <translation>Australian Kelpie</translation>
    </message>
    <message>
        <source>Australian Silky Terrier</source>
        <translation>Australian Silky Terrier</translation>
    </message>
    <message>
        <source>Australian Terrier</source>
        <translation>Australian Terrier</translation>
    </message>
    <message>
        <source>Basenji</source>
        <translation>Basenji</translation>
    </message>
    <message>
        <source>Basset Hound</source>
        <translation>Basset Hound</translation>
    </message>
    <message>
        <source>Beagle</source>
        <translation>Beagle</translation>
    </message>
    <message>
        <source>Bedlington Terrier</source>
        <translation>Bedlington Terrier</translation>
    </message>
    <message>
        <source>Belgian Malinois</source>
        <translation>Belgischer Schäferhund (Malinois)</translation>
    </message>
    <message>
        <source>Belgian Shepherd (Groenendael)</source>
        <translation>Belgischer Schäferhund (Groenendael)</translation>
    </message>
    <message>
        <source>Bernese Mountain Dog</source>
        <translation>Berner Sennenhund</translation>
    </message>
    <message>
        <source>Black and Tan Coonhound</source>
        <translation>Black and Tan Coonhound</translation>
    </message>
    <message>
        <source>Bloodhound</source>
        <translation>Bluthund</translation>
    </message>
    <message>
        <source>Bluetick Coonhound</source>
        <translation>Bluetick Coonhound</translation>
    </message>
    <message>
        <source>Border Collie</source>
        <translation>Border Collie</translation>
    </message>
    <message>
        <source>Border Terrier</source>
        <translation>Border Terrier</translation>
    </message>
    <message>
        <source>Borzoi</source>
        <translation>Barsoi</translation>
    </message>
    <message>
        <source>Boston Terrier</source>
        <translation>Boston Terrier</translation>
    </message>
    <message>
        <source>Bouvier des Flandres</source>
        <translation>Flandrischer Treibhund</translation>
    </message>
    <message>
        <source>Boxer</source>
        <translation>Deutscher Boxer</translation>
    </message>
    <message>
        <source>Briard</source>
        <translation>Briard</translation>
    </message>
    <message>
        <source>Brittany</source>
        <translation>Epagneul Breton</translation>
    </message>
    <message>
        <source>Brussels Griffon</source>
        <translation>Brüsseler Griffon</translation>
    </message>
    <message>
        <source>Bullmastiff</source>
        <translation>Bullmastiff</translation>
    </message>
    <message>
        <source>Cairn Terrier</source>
        <translation>Cairn Terrier</translation>
    </message>
    <message>
        <source>Canadian Eskimo Dog</source>
        <translation>Kanadischer Eskimohund</translation>
    </message>
    <message>
        <source>Cardigan Welsh Corgi</source>
        <translation>Welsh Corgi Cardigan</translation>
    </message>
    <message>
        <source>Cavalier King Charles Spaniel (Blenheim)</source>
        <translation>Cavalier King Charles Spaniel (Blenheim)</translation>
    </message>
    <message>
        <source>Chesapeake Bay Retriever</source>
        <translation>Chesapeake Bay Retriever</translation>
    </message>
    <message>
        <source>Chihuahua</source>
        <translation>Chihuahua</translation>
    </message>
    <message>
        <source>Chow Chow</source>
        <translation>Chow-Chow</translation>
    </message>
    <message>
        <source>Clumber Spaniel</source>
        <translation>Clumber Spaniel</translation>
    </message>
    <message>
        <source>Cocker Spaniel</source>
        <translation>Cocker Spaniel</translation>
    </message>
    <message>
        <source>Curly-Coated Retriever</source>
        <translation>Curly Coated Retriever</translation>
    </message>
    <message>
        <source>Dalmatian</source>
        <translation>Dalmatiner</translation>
    </message>
    <message>
        <source>Dandie Dinmont Terrier</source>
        <translation>Dandie Dinmont Terrier</translation>
    </message>
    <message>
        <source>Doberman Pinscher</source>
        <translation>Dobermann</translation>
    </message>
    <message>
        <source>English Foxhound</source>
        <translation>Englischer Foxhound</translation>
    </message>
    <message>
        <source>English Setter</source>
        <translation>Englischer Setter</translation>
    </message>
    <message>
        <source>English Springer Spaniel</source>
        <translation>Englischer Springer Spaniel</translation>
    </message>
    <message>
        <source>English Toy Terrier</source>
        <translation>English Toy Terrier</translation>
    </message>
    <message>
        <source>Entlebucher Mountain Dog</source>
        <translation>Entlebucher Sennenhund</translation>
    </message>
    <message>
        <source>Flat-Coated Retriever</source>
        <translation>Flat Coated Retriever</translation>
    </message>
    <message>
        <source>French Bulldog</source>
        <translation>Französische Bulldogge</translation>
    </message>
    <message>
        <source>German Shepherd</source>
        <translation>Deutscher Schäferhund</translation>
    </message>
    <message>
        <source>German Shorthaired Pointer</source>
        <translation>Deutsch Kurzhaar</translation>
    </message>
    <message>
        <source>Giant Schnauzer</source>
        <translation>Riesenschnauzer</translation>
    </message>
    <message>
        <source>Golden Retriever</source>
        <translation>Golden Retriever</translation>
    </message>
    <message>
        <source>Gordon Setter</source>
        <translation>Gordon Setter</translation>
    </message>
    <message>
        <source>Great Dane</source>
        <translation>Deutsche Dogge</translation>
    </message>
    <message>
        <source>Great Pyrenees</source>
        <translation>Pyrenäenberghund</translation>
    </message>
    <message>
        <source>Greater Swiss Mountain Dog</source>
        <translation>Großer Schweizer Sennenhund</translation>
    </message>
    <message>
        <source>Ibizan Hound</source>
        <translation>Podenco Ibicenco</translation>
    </message>
    <message>
        <source>Irish Setter</source>
        <translation>Irischer Setter</translation>
    </message>
    <message>
        <source>Irish Terrier</source>
        <translation>Irish Terrier</translation>
    </message>
    <message>
        <source>Irish Water Spaniel</source>
        <translation>Irish Water Spaniel</translation>
    </message>
    <message>
        <source>Irish Wolfhound</source>
        <translation>Irischer Wolfshund</translation>
    </message>
    <message>
        <source>Italian Greyhound</source>
        <translation>Italienisches Windspiel</translation>
    </message>
    <message>
        <source>Japanese Chin</source>
        <translation>Japan-Chin</translation>
    </message>
    <message>
        <source>Keeshond</source>
        <translation>Wolfsspitz</translation>
    </message>
    <message>
        <source>Kerry Blue Terrier</source>
        <translation>Kerry Blue Terrier</translation>
    </message>
    <message>
        <source>Komondor</source>
        <translation>Komondor</translation>
    </message>
    <message>
        <source>Kuvasz</source>
        <translation>Kuvasz</translation>
    </message>
    <message>
        <source>Labrador Retriever</source>
        <translation>Labrador Retriever</translation>
    </message>
    <message>
        <source>Lakeland Terrier</source>
        <translation>Lakeland Terrier</translation>
    </message>
    <message>
        <source>Leonberger</source>
        <translation>Leonberger</translation>
    </message>
    <message>
        <source>Lhasa Apso</source>
        <translation>Lhasa Apso</translation>
    </message>
    <message>
        <source>Maltese</source>
        <translation>Malteser</translation>
    </message>
    <message>
        <source>Miniature Pinscher</source>
        <translation>Zwergpinscher</translation>
    </message>
    <message>
        <source>Miniature Poodle</source>
        <translation>Zwergpudel</translation>
    </message>
    <message>
        <source>Miniature Schnauzer</source>
        <translation>Zwergschnauzer</translation>
    </message>
    <message>
        <source>Newfoundland</source>
        <translation>Neufundländer</translation>
    </message>
    <message>
        <source>Norfolk Terrier</source>
        <translation>Norfolk Terrier</translation>
    </message>
    <message>
        <source>Norwegian Elkhound</source>
        <translation>Norwegischer Elchhund</translation>
    </message>
    <message>
        <source>Norwich Terrier</source>
        <translation>Norwich Terrier</translation>
    </message>
    <message>
        <source>Old English Sheepdog</source>
        <translation>Bobtail</translation>
    </message>
    <message>
        <source>Otterhound</source>
        <translation>Otterhund</translation>
    </message>
    <message>
        <source>Papillon</source>
        <translation>Papillon</translation>
    </message>
    <message>
        <source>Pekingese</source>
        <translation>Pekinese</translation>
    </message>
    <message>
        <source>Pembroke Welsh Corgi</source>
        <translation>Welsh Corgi Pembroke</translation>
    </message>
    <message>
        <source>Pomeranian</source>
        <translation>Zwergspitz</translation>
    </message>
    <message>
        <source>Pug</source>
        <translation>Mops</translation>
    </message>
    <message>
        <source>Redbone Coonhound</source>
        <translation>Redbone Coonhound</translation>
    </message>
    <message>
        <source>Rhodesian Ridgeback</source>
        <translation>Rhodesian Ridgeback</translation>
    </message>
    <message>
        <source>Rottweiler</source>
        <translation>Rottweiler</translation>
    </message>
    <message>
        <source>Rough Collie</source>
        <translation>Langhaarcollie</translation>
    </message>
    <message>
        <source>Saint Bernard</source>
        <translation>Bernhardiner</translation>
    </message>
    <message>
        <source>Saluki</source>
        <translation>Saluki</translation>
    </message>
    <message>
        <source>Samoyed</source>
        <translation>Samojede</translation>
    </message>
    <message>
        <source>Schipperke</source>
        <translation>Schipperke</translation>
    </message>
    <message>
        <source>Scottish Deerhound</source>
        <translation>Deerhound</translation>
    </message>
    <message>
        <source>Scottish Terrier</source>
        <translation>Scottish Terrier</translation>
    </message>
    <message>
        <source>Sealyham Terrier</source>
        <translation>Sealyham Terrier</translation>
    </message>
    <message>
        <source>Shetland Sheepdog</source>
        <translation>Sheltie</translation>
    </message>
    <message>
        <source>Shih Tzu</source>
        <translation>Shih Tzu</translation>
    </message>
    <message>
        <source>Siberian Husky</source>
        <translation>Siberian Husky</translation>
    </message>
    <message>
        <source>Soft Coated Wheaten Terrier</source>
        <translation>Irish Soft Coated Wheaten Terrier</translation>
    </message>
    <message>
        <source>Staffordshire Bull Terrier</source>
        <translation>Staffordshire Bullterrier</translation>
    </message>
    <message>
        <source>Standard Poodle</source>
        <translation>Großpudel</translation>
    </message>
    <message>
        <source>Standard Schnauzer</source>
        <translation>Mittelschnauzer</translation>
    </message>
    <message>
        <source>Sussex Spaniel</source>
        <translation>Sussex Spaniel</translation>
    </message>
    <message>
        <source>Tibetan Mastiff</source>
        <translation>Tibetdogge</translation>
    </message>
    <message>
        <source>Tibetan Terrier</source>
        <translation>Tibet-Terrier</translation>
    </message>
    <message>
        <source>Toy Poodle</source>
        <translation>Toypudel</translation>
    </message>
    <message>
        <source>Treeing Walker Coonhound</source>
        <translation>Treeing Walker Coonhound</translation>
    </message>
    <message>
        <source>Vizsla</source>
        <translation>Magyar Vizsla</translation>
    </message>
    <message>
        <source>Weimaraner</source>
        <translation>Weimaraner</translation>
    </message>
    <message>
        <source>Welsh Springer Spaniel</source>
        <translation>Welsh Springer Spaniel</translation>
    </message>
    <message>
        <source>West Highland White Terrier</source>
        <translation>West Highland White Terrier</translation>
    </message>
    <message>
        <source>Whippet</source>
        <translation>Whippet</translation>
    </message>
    <message>
        <source>Wire Fox Terrier</source>
        <translation>Drahthaar-Foxterrier</translation>
    </message>
    <message>
        <source>Xoloitzcuintli (Mexican Hairless Dog)</source>
        <translation>Xoloitzcuintle (Mexikanischer Nackthund)</translation>
    </message>
    <message>
        <source>Yorkshire Terrier</source>
        <translation>Yorkshire Terrier</translation>
    </message>
</context>
<context>
    <name>BreedBrowserViewController</name>
    <message>
        <source>Any origin</source>
        <translation>Jede Herkunft</translation>
    </message>
    <message>
        <source>Which breed is it?</source>
        <translation>Welche Rasse ist es?</translation>
    </message>
    <message>
        <source>Compare with…</source>
        <translation>Vergleichen mit …</translation>
    </message>
    <message>
        <source>Breeds</source>
        <translation>Rassen</translation>
    </message>
    <message>
        <source>Search breeds</source>
        <translation>Rassen suchen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>%1 breed</source>
        <translation>%1 Rasse</translation>
    </message>
    <message>
        <source>%1 breeds</source>
        <translation>%1 Rassen</translation>
    </message>
    <message>
        <source>No breed fits these filters</source>
        <translation>Keine Rasse passt zu diesen Filtern</translation>
    </message>
    <message>
        <source>No breed called “%1”</source>
        <translation>Keine Rasse namens „%1“</translation>
    </message>
    <message>
        <source>Several breeds, or no way to tell</source>
        <translation>Mehrere Rassen oder nicht zu erkennen</translation>
    </message>
    <message>
        <source>Not one of the breeds Woofsy knows: keep this name</source>
        <translation>Keine der Rassen, die Woofsy kennt: diesen Namen behalten</translation>
    </message>
</context>
<context>
    <name>BreedCatalog</name>
    <message>
        <source>Toy</source>
        <translation>Zwerg</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Giant</source>
        <translation>Riesig</translation>
    </message>
</context>
<context>
    <name>BreedCompareViewController</name>
    <message>
        <source>vs</source>
        <translation>gegen</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleich</translation>
    </message>
</context>
<context>
    <name>BreedComparison</name>
    <message>
        <source>The same</source>
        <translation>Gleich</translation>
    </message>
    <message>
        <source>About the same</source>
        <translation>Etwa gleich</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größenklasse</translation>
    </message>
    <message>
        <source>Both %1</source>
        <translation>Beide %1</translation>
    </message>
    <message>
        <source>%1 is bigger</source>
        <translation>%1 ist größer</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>Both from %1</source>
        <translation>Beide aus %1</translation>
    </message>
    <message>
        <source>Different countries</source>
        <translation>Verschiedene Länder</translation>
    </message>
    <message>
        <source>Both partly from %1</source>
        <translation>Beide teils aus %1</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>%1 is taller</source>
        <translation>%1 ist höher</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Gewicht</translation>
    </message>
    <message>
        <source>%1 is heavier</source>
        <translation>%1 ist schwerer</translation>
    </message>
    <message>
        <source>Life Span</source>
        <translation>Lebenserwartung</translation>
    </message>
    <message>
        <source>%1 lives longer</source>
        <translation>%1 lebt länger</translation>
    </message>
    <message>
        <source>Litter Size</source>
        <translation>Wurfgröße</translation>
    </message>
    <message>
        <source>%1 has more puppies</source>
        <translation>%1 hat mehr Welpen</translation>
    </message>
    <message>
        <source>Temperament</source>
        <translation>Temperament</translation>
    </message>
</context>
<context>
    <name>BreedComparisonCell</name>
    <message>
        <source>more</source>
        <translation>mehr</translation>
    </message>
</context>
<context>
    <name>BreedDetailCell</name>
    <message>
        <source>About</source>
        <translation>Über die Rasse</translation>
    </message>
    <message>
        <source>Personality</source>
        <translation>Wesen</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Gewicht</translation>
    </message>
    <message>
        <source>Life Span</source>
        <translation>Lebenserwartung</translation>
    </message>
    <message>
        <source>Litter Size</source>
        <translation>Wurfgröße</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Herkunft</translation>
    </message>
</context>
<context>
    <name>BreedPageViewController</name>
    <message>
        <source>Compare with…</source>
        <translation>Vergleichen mit …</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ClearHistoryAlert</name>
    <message>
        <source>Clear History?</source>
        <translation>Verlauf löschen?</translation>
    </message>
    <message>
        <source>Every scan kept on this device, with its photo, will be removed.</source>
        <translation>Jeder auf diesem Gerät gespeicherte Scan wird mit seinem Foto entfernt.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>History Not Cleared</source>
        <translation>Verlauf nicht gelöscht</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>FeedbackFormViewController</name>
    <message>
        <source>Do you enjoy %1?</source>
        <translation>Gefällt dir %1?</translation>
    </message>
    <message>
        <source>Your answer helps us make %1 better.</source>
        <translation>Deine Antwort hilft uns, %1 besser zu machen.</translation>
    </message>
    <message>
        <source>Yes, I love it!</source>
        <translation>Ja, ich liebe es!</translation>
    </message>
    <message>
        <source>Not really</source>
        <translation>Nicht wirklich</translation>
    </message>
</context>
<context>
    <name>FileChooserSheet</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
</context>
<context>
    <name>FileChooserViewController</name>
    <message>
        <source>Enter a name for the file.</source>
        <translation>Gib einen Namen für die Datei ein.</translation>
    </message>
    <message>
        <source>This name is too long.</source>
        <translation>Dieser Name ist zu lang.</translation>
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
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Persönlicher Ordner</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Choose Another File</source>
        <translation>Andere Datei wählen</translation>
    </message>
    <message>
        <source>Choose where to save in your desktop&apos;s file chooser.</source>
        <translation>Wähle in der Dateiauswahl deines Desktops, wo gespeichert wird.</translation>
    </message>
    <message>
        <source>Choose a file in your desktop&apos;s file chooser.</source>
        <translation>Wähle eine Datei in der Dateiauswahl deines Desktops.</translation>
    </message>
    <message>
        <source>This folder is empty.</source>
        <translation>Dieser Ordner ist leer.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Replace %1?</source>
        <translation>%1 ersetzen?</translation>
    </message>
    <message>
        <source>A file with that name already exists in %1. Replacing it will overwrite its contents.</source>
        <translation>In %1 gibt es schon eine Datei mit diesem Namen. Beim Ersetzen wird ihr Inhalt überschrieben.</translation>
    </message>
    <message>
        <source>A file name cannot contain “/”.</source>
        <translation>Ein Dateiname darf kein „/“ enthalten.</translation>
    </message>
    <message>
        <source>“%1” cannot be used as a file name.</source>
        <translation>„%1“ kann nicht als Dateiname verwendet werden.</translation>
    </message>
    <message>
        <source>Opening your desktop’s file chooser…</source>
        <translation>Die Dateiauswahl deines Desktops wird geöffnet …</translation>
    </message>
    <message>
        <source>No “%1” in this folder.</source>
        <translation>Keine „%1“ in diesem Ordner.</translation>
    </message>
    <message>
        <source>There is no folder or file at “%1”.</source>
        <translation>Unter „%1“ gibt es keinen Ordner und keine Datei.</translation>
    </message>
    <message>
        <source>You can’t save in “%1”. Choose another folder.</source>
        <translation>In „%1“ kann nicht gespeichert werden. Wähle einen anderen Ordner.</translation>
    </message>
    <message>
        <source>“%1” is a folder. Choose another name.</source>
        <translation>„%1“ ist ein Ordner. Wähle einen anderen Namen.</translation>
    </message>
    <message>
        <source>“%1”: %2</source>
        <translation>„%1“: %2</translation>
    </message>
    <message>
        <source>You don’t have permission to see the contents of “%1”.</source>
        <translation>Du darfst den Inhalt von „%1“ nicht sehen.</translation>
    </message>
    <message>
        <source>The folder “%1” no longer exists.</source>
        <translation>Den Ordner „%1“ gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>“%1” is not a folder.</source>
        <translation>„%1“ ist kein Ordner.</translation>
    </message>
    <message>
        <source>The contents of “%1” could not be read (%2).</source>
        <translation>Der Inhalt von „%1“ konnte nicht gelesen werden (%2).</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1.%2 %3</source>
        <translation>%1,%2 %3</translation>
    </message>
</context>
<context>
    <name>GalleryViewController</name>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>The scanned photo, full screen</source>
        <translation>Das gescannte Foto im Vollbild</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>HeatMapToggle</name>
    <message>
        <source>Why this breed</source>
        <translation>Warum diese Rasse</translation>
    </message>
    <message>
        <source>less</source>
        <translation>weniger</translation>
    </message>
    <message>
        <source>more evidence</source>
        <translation>mehr Hinweise</translation>
    </message>
</context>
<context>
    <name>HistoryDateText</name>
    <message>
        <source>Today, %1</source>
        <translation>Heute, %1</translation>
    </message>
    <message>
        <source>Yesterday, %1</source>
        <translation>Gestern, %1</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>Jan.</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>Feb.</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>März</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>Apr.</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>Aug.</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>Sept.</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>Okt.</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>Nov.</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>Dez.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>%1 %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <source>%1 %2 %3, %4</source>
        <translation>%1. %2 %3, %4</translation>
    </message>
</context>
<context>
    <name>HistoryEntryCell</name>
    <message>
        <source>Delete %1</source>
        <translation>%1 löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>HistoryViewController</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Photo · %1</source>
        <translation>Foto · %1</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Search by breed</source>
        <translation>Nach Rasse suchen</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>History unavailable</source>
        <translation>Verlauf nicht verfügbar</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>No scan shows a breed called “%1”.</source>
        <translation>Kein Scan zeigt eine Rasse namens „%1“.</translation>
    </message>
    <message>
        <source>No scans yet</source>
        <translation>Noch keine Scans</translation>
    </message>
    <message>
        <source>Dogs you scan and photos you pick are kept here, on this device only.</source>
        <translation>Gescannte Hunde und gewählte Fotos werden hier aufbewahrt, nur auf diesem Gerät.</translation>
    </message>
    <message>
        <source>Keeping history is switched off in the settings.</source>
        <translation>Das Behalten des Verlaufs ist in den Einstellungen ausgeschaltet.</translation>
    </message>
    <message>
        <source>Show More</source>
        <translation>Mehr zeigen</translation>
    </message>
    <message>
        <source>%1 older scans</source>
        <translation>%1 ältere Scans</translation>
    </message>
    <message>
        <source>Corrected · was %1</source>
        <translation>Korrigiert · war %1</translation>
    </message>
    <message>
        <source>Scan Not Deleted</source>
        <translation>Scan nicht gelöscht</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Scan deleted</source>
        <translation>Scan gelöscht</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Scan Not Restored</source>
        <translation>Scan nicht wiederhergestellt</translation>
    </message>
</context>
<context>
    <name>ImagePickerController</name>
    <message>
        <source>Choose a Photo</source>
        <translation>Foto wählen</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
</context>
<context>
    <name>KeyboardShortcutsViewController</name>
    <message>
        <source>Closes the keyboard shortcuts (Esc)</source>
        <translation>Schließt die Tastenkürzel (Esc)</translation>
    </message>
    <message>
        <source>or</source>
        <translation>oder</translation>
    </message>
    <message>
        <source>Next control</source>
        <translation>Nächstes Bedienelement</translation>
    </message>
    <message>
        <source>Previous control</source>
        <translation>Voriges Bedienelement</translation>
    </message>
    <message>
        <source>Press the focused control</source>
        <translation>Das fokussierte Bedienelement drücken</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>On This Screen</source>
        <translation>In dieser Ansicht</translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation>Überall</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Quit Woofsy</source>
        <translation>Woofsy beenden</translation>
    </message>
</context>
<context>
    <name>MailComposeViewController</name>
    <message>
        <source>New Message</source>
        <translation>Neue Nachricht</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Describe the problem</source>
        <translation>Beschreibe das Problem</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>What you wrote will be lost.</source>
        <translation>Was du geschrieben hast, geht verloren.</translation>
    </message>
    <message>
        <source>Discard this message?</source>
        <translation>Diese Nachricht verwerfen?</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Keep Editing</source>
        <translation>Weiter bearbeiten</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
</context>
<context>
    <name>MakerPages</name>
    <message>
        <source>Copy Address</source>
        <translation>Adresse kopieren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Nothing on this computer opens web pages. The address is %1: copy it to open it elsewhere.</source>
        <translation>Auf diesem Computer öffnet nichts Webseiten. Die Adresse ist %1: Kopiere sie, um sie anderswo zu öffnen.</translation>
    </message>
    <message>
        <source>Cannot Open the Link</source>
        <translation>Link kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>MixedRaceTableViewCell</name>
    <message>
        <source>Closest matches</source>
        <translation>Ähnlichste Rassen</translation>
    </message>
    <message>
        <source>Opens the breed&apos;s page</source>
        <translation>Öffnet die Seite der Rasse</translation>
    </message>
    <message>
        <source>%1.%2%</source>
        <extracomment>A percentage with one decimal: %1 is its whole part, %2 its tenth.</extracomment>
        <translation>%1,%2&#xa0;%</translation>
    </message>
</context>
<context>
    <name>NavigationHost</name>
    <message>
        <source>‹ Back</source>
        <translation>‹ Zurück</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Goes back to the screen before (Esc)</source>
        <translation>Geht zur vorigen Ansicht zurück (Esc)</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Saves, copies or opens the photo</source>
        <translation>Speichert, kopiert oder öffnet das Foto</translation>
    </message>
</context>
<context>
    <name>OnboardingViewControllerV2</name>
    <message>
        <source>Welcome to Woofsy</source>
        <translation>Willkommen bei Woofsy</translation>
    </message>
    <message>
        <source>The easiest way to identify dog breeds!</source>
        <translation>Der einfachste Weg, Hunderassen zu erkennen!</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Connect with your dog</source>
        <translation>Lerne deinen Hund kennen</translation>
    </message>
    <message>
        <source>Get to know more about your dog&apos;s breed and explore the fascinating world of your best friend</source>
        <translation>Erfahre mehr über die Rasse deines Hundes und entdecke die faszinierende Welt deines besten Freundes</translation>
    </message>
    <message>
        <source>Turn heads and have fun</source>
        <translation>Ziehe Blicke auf dich und hab Spaß</translation>
    </message>
    <message>
        <source>Use the Attention Whistle to capture your dog&apos;s attention for the perfect picture</source>
        <translation>Nutze die Aufmerksamkeitspfeife, um die Aufmerksamkeit deines Hundes für das perfekte Foto zu gewinnen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Los geht’s</translation>
    </message>
</context>
<context>
    <name>PhotoLaunch</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No Results</source>
        <translation>Keine Ergebnisse</translation>
    </message>
    <message>
        <source>It wasn&apos;t possible to find a Dog on this image. Try with another one.</source>
        <translation>Auf diesem Bild wurde kein Hund gefunden. Versuche es mit einem anderen.</translation>
    </message>
</context>
<context>
    <name>ResultPhoto</name>
    <message>
        <source>%1 to %2, blue to red</source>
        <translation>%1 bis %2, blau bis rot</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Opens the photo full screen</source>
        <translation>Zeigt das Foto im Vollbild</translation>
    </message>
</context>
<context>
    <name>ScanResultViewController</name>
    <message>
        <source>Say the name</source>
        <translation>Namen sagen</translation>
    </message>
    <message>
        <source>Says the breed&apos;s name aloud</source>
        <translation>Spricht den Namen der Rasse aus</translation>
    </message>
    <message>
        <source>how sure</source>
        <translation>wie sicher</translation>
    </message>
    <message>
        <source>Tells the breed it really is</source>
        <translation>Gibt die Rasse an, die es wirklich ist</translation>
    </message>
    <message>
        <source>Scan Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>likely</source>
        <translation>wahrscheinlich</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>It was not possible to generate insights at this time. Try again later.</source>
        <translation>Einblicke konnten gerade nicht erzeugt werden. Versuche es später noch einmal.</translation>
    </message>
    <message>
        <source>Correction Not Saved</source>
        <translation>Korrektur nicht gespeichert</translation>
    </message>
    <message>
        <source>Not right?</source>
        <translation>Stimmt nicht?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>You said: %1</source>
        <translation>Deine Angabe: %1</translation>
    </message>
    <message>
        <source>This scan is no longer in the history.</source>
        <translation>Dieser Scan ist nicht mehr im Verlauf.</translation>
    </message>
    <message>
        <source>Save the photo</source>
        <translation>Foto speichern</translation>
    </message>
    <message>
        <source>Copy the photo</source>
        <translation>Foto kopieren</translation>
    </message>
    <message>
        <source>The photo could not be put on the clipboard.</source>
        <translation>Das Foto konnte nicht in die Zwischenablage gelegt werden.</translation>
    </message>
    <message>
        <source>Photo Not Copied</source>
        <translation>Foto nicht kopiert</translation>
    </message>
    <message>
        <source>Not Kept in History</source>
        <translation>Nicht im Verlauf gespeichert</translation>
    </message>
    <message>
        <source>The history cannot be written (the disk may be full), so this scan is not kept. Woofsy goes on without it and keeps scans again once there is room.</source>
        <translation>Der Verlauf kann nicht geschrieben werden (vielleicht ist der Datenträger voll), daher wird dieser Scan nicht gespeichert. Woofsy arbeitet ohne ihn weiter und speichert Scans wieder, sobald Platz ist.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Woofsy could not pass the photo on.</source>
        <translation>Woofsy konnte das Foto nicht weitergeben.</translation>
    </message>
    <message>
        <source>Photo Not Saved</source>
        <translation>Foto nicht gespeichert</translation>
    </message>
    <message>
        <source>Photo Not Opened</source>
        <translation>Foto nicht geöffnet</translation>
    </message>
</context>
<context>
    <name>ScanViewController</name>
    <message>
        <source>Camera picture</source>
        <translation>Kamerabild</translation>
    </message>
    <message>
        <source>What the camera sees</source>
        <translation>Was die Kamera sieht</translation>
    </message>
    <message>
        <source>No camera picture yet</source>
        <translation>Noch kein Kamerabild</translation>
    </message>
    <message>
        <source>No camera picture</source>
        <translation>Kein Kamerabild</translation>
    </message>
    <message>
        <source>Dog found</source>
        <translation>Hund gefunden</translation>
    </message>
    <message>
        <source>A dog is in the frame</source>
        <translation>Ein Hund ist im Bild</translation>
    </message>
    <message>
        <source>Point the camera at a dog</source>
        <translation>Kamera auf einen Hund richten</translation>
    </message>
    <message>
        <source>Dog found! Tap to scan</source>
        <translation>Hund gefunden – scannen!</translation>
    </message>
    <message>
        <source>Whether a dog is in view</source>
        <translation>Ob ein Hund im Bild ist</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Opens the settings (Ctrl+,)</source>
        <translation>Öffnet die Einstellungen (Strg+,)</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Shows the dogs scanned before (Ctrl+H)</source>
        <translation>Zeigt die bisher gescannten Hunde (Strg+H)</translation>
    </message>
    <message>
        <source>Breeds</source>
        <translation>Rassen</translation>
    </message>
    <message>
        <source>Browses every breed (Ctrl+B)</source>
        <translation>Zeigt alle Rassen (Strg+B)</translation>
    </message>
    <message>
        <source>Choose a photo</source>
        <translation>Foto wählen</translation>
    </message>
    <message>
        <source>Finds the breed of a dog on a photo (Ctrl+O)</source>
        <translation>Erkennt die Rasse eines Hundes auf einem Foto (Strg+O)</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scannen</translation>
    </message>
    <message>
        <source>Finds the breed of the dog in view (Space)</source>
        <translation>Erkennt die Rasse des Hundes im Bild (Leertaste)</translation>
    </message>
    <message>
        <source>Whistle</source>
        <translation>Pfeife</translation>
    </message>
    <message>
        <source>Camera Authorization</source>
        <translation>Kamerazugriff</translation>
    </message>
    <message>
        <source>Woofsy needs access to the camera to continue</source>
        <translation>Woofsy braucht Zugriff auf die Kamera, um fortzufahren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No Results</source>
        <translation>Keine Ergebnisse</translation>
    </message>
    <message>
        <source>It wasn&apos;t possible to find a Dog on this image. Try with another one.</source>
        <translation>Auf diesem Bild wurde kein Hund gefunden. Versuche es mit einem anderen.</translation>
    </message>
    <message>
        <source>Ready once a dog is found</source>
        <translation>Bereit, sobald ein Hund gefunden ist</translation>
    </message>
    <message>
        <source>Whistles to catch the dog&apos;s attention (W)</source>
        <translation>Pfeift, um die Aufmerksamkeit des Hundes zu gewinnen (W)</translation>
    </message>
    <message>
        <source>The whistle is sounding</source>
        <translation>Die Pfeife ertönt</translation>
    </message>
    <message>
        <source>The whistle cannot sound: no sound output</source>
        <translation>Die Pfeife kann nicht ertönen: keine Tonausgabe</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Clear search</source>
        <translation>Suche leeren</translation>
    </message>
</context>
<context>
    <name>SettingsViewController</name>
    <message>
        <source>Woofsy recognises breeds on this device. Your photos are never uploaded.</source>
        <translation>Woofsy erkennt Rassen auf diesem Gerät. Deine Fotos werden nie hochgeladen.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>More apps from us</source>
        <translation>Weitere Apps von uns</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Report a problem or ask a question</source>
        <translation>Melde ein Problem oder stelle eine Frage</translation>
    </message>
    <message>
        <source>Keep history</source>
        <translation>Verlauf behalten</translation>
    </message>
    <message>
        <source>Scans and their photos stay on this device until you delete them.</source>
        <translation>Scans und ihre Fotos bleiben auf diesem Gerät, bis du sie löschst.</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>See more</source>
        <translation>Mehr ansehen</translation>
    </message>
    <message>
        <source>Message Sent</source>
        <translation>Nachricht gesendet</translation>
    </message>
    <message>
        <source>We will review it and respond shortly</source>
        <translation>Wir sehen sie uns an und antworten bald</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Failed to send email</source>
        <translation>E-Mail konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Keep a usage log</source>
        <translation>Nutzungsprotokoll führen</translation>
    </message>
    <message>
        <source>What you use in Woofsy, logged on this device only. Nothing is sent anywhere, photos included.</source>
        <translation>Was du in Woofsy nutzt, nur auf diesem Gerät protokolliert. Nichts wird gesendet, auch keine Fotos.</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Nothing on this computer opens mail or web pages. Write to %1 from any mail program.</source>
        <translation>Auf diesem Computer öffnet nichts E-Mails oder Webseiten. Schreibe an %1 aus einem beliebigen E-Mail-Programm.</translation>
    </message>
</context>
<context>
    <name>StillImage</name>
    <message>
        <source>This is not a photo Woofsy can read</source>
        <translation>Das ist kein Foto, das Woofsy lesen kann</translation>
    </message>
    <message>
        <source>This photo is too large</source>
        <translation>Dieses Foto ist zu groß</translation>
    </message>
    <message>
        <source>This file could not be opened</source>
        <translation>Diese Datei konnte nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>StoreReviewController</name>
    <message>
        <source>Enjoying Woofsy?</source>
        <translation>Gefällt dir Woofsy?</translation>
    </message>
    <message>
        <source>Tap Rate Woofsy to leave a review in the store. Thank you!</source>
        <translation>Tippe auf „Woofsy bewerten“, um eine Bewertung im Store zu hinterlassen. Danke!</translation>
    </message>
    <message>
        <source>Rate Woofsy</source>
        <translation>Woofsy bewerten</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Nicht jetzt</translation>
    </message>
</context>
</TS>
