#!/usr/bin/env python3
"""Writes resources/BreedInfos.plist, the breed-information table shipped with Woofsy.

The table is keyed by the breed classifier's labels, exactly as the model spells them.
Sizes are entered once, in the unit the governing breed standard uses, and the other
unit is derived here so that metric and imperial figures can never drift apart.

Usage: breed_infos.py [output.plist]   (default: resources/BreedInfos.plist)
"""

import plistlib
import sys
from pathlib import Path

DASH = "\u2013"  # en dash, used in every range

CM_PER_IN = 2.54
KG_PER_LB = 0.45359237


def _num(value, step):
    """Rounds to a multiple of step and drops a trailing '.0'."""
    rounded = round(value / step) * step
    text = f"{rounded:.1f}"
    return text[:-2] if text.endswith(".0") else text


def _given(value):
    return _num(value, 0.1)


def _span(values, fmt):
    return DASH.join(fmt(v) for v in values)


def _metric_from_imperial(value):
    return _num(value, 0.1 if value < 10 else 1)


def _imperial_from_metric(value):
    return _num(value, 0.5 if value < 20 else 1)


def cm(*values):
    """Heights entered in centimetres: '56–61 cm (22–24 in)'."""
    return (f"{_span(values, _given)} cm "
            f"({_span([v / CM_PER_IN for v in values], lambda x: _num(x, 0.5))} in)")


def inch(*values):
    """Heights entered in inches: '64–69 cm (25–27 in)'."""
    return (f"{_span([v * CM_PER_IN for v in values], lambda x: _num(x, 1))} cm "
            f"({_span(values, _given)} in)")


def kg(*values):
    """Weights entered in kilograms: '25–30 kg (55–66 lb)'."""
    return (f"{_span(values, _given)} kg "
            f"({_span([v / KG_PER_LB for v in values], _imperial_from_metric)} lb)")


def lb(*values):
    """Weights entered in pounds: '29–34 kg (65–75 lb)'."""
    return (f"{_span([v * KG_PER_LB for v in values], _metric_from_imperial)} kg "
            f"({_span(values, _given)} lb)")


def sexes(males, females):
    return f"Males {males}, females {females}"


def puppies(low, high):
    return f"{low}{DASH}{high} puppies"


def years(low, high):
    return f"{low}{DASH}{high} years"


BREEDS = {}


def breed(label, *, name, origin, height, weight, litter, life, description, personality):
    if label in BREEDS:
        raise SystemExit(f"duplicate entry {label}")
    BREEDS[label] = {
        "Name": name,
        "Description": " ".join(description.split()),
        "Personality": " ".join(personality.split()),
        "Height": height,
        "Weight": weight,
        "Origin Country": origin,
        "Litter Size": litter,
        "Life Span": life,
    }


# --- Toy breeds and companions -------------------------------------------------------

breed(
    "chihuahua",
    name="Chihuahua",
    origin="Mexico",
    height=inch(5, 8),
    weight=kg(1.5, 3),
    litter=puppies(1, 5),
    life=years(14, 16),
    description="""
        The Chihuahua is the smallest recognized dog breed, named after the Mexican state of
        Chihuahua, where the modern breed was found in the mid-nineteenth century. It is thought
        to descend from the Techichi, a small companion dog of ancient Mexico. It has a rounded
        "apple" head, large upright ears and full, luminous eyes, and comes in a smooth-coat and
        a long-coat variety in almost any color.""",
    personality="""
        Chihuahuas are alert, bold and devoted, and often bond most closely with one person. They
        can be wary of strangers and quick to bark, and their confidence easily outstrips their
        size. Gentle handling and early socialization help them stay relaxed with children and
        other dogs.""",
)

breed(
    "japanese_spaniel",
    name="Japanese Chin",
    origin="Japan",
    height=inch(8, 11),
    weight=lb(7, 11),
    litter=puppies(1, 4),
    life=years(10, 12),
    description="""
        The Japanese Chin is an ancient toy breed that was treasured by the Japanese imperial
        court and nobility, although its ancestors most likely came from China. It was bred
        purely as a companion and lap dog. It has a broad head with a short muzzle, large,
        wide-set dark eyes and a profuse, silky single coat, usually black and white or red and
        white, with feathering on the ears and legs and a plumed tail carried over the back.""",
    personality="""
        The Chin is often called cat-like: clean, agile, fond of high perches and inclined to
        groom itself. It is affectionate and playful with its family, dignified and somewhat
        reserved with strangers, and generally quiet. It adapts well to apartment life.""",
)

breed(
    "maltese_dog",
    name="Maltese",
    origin="Malta (central Mediterranean)",
    height=cm(20, 25),
    weight=kg(3, 4),
    litter=puppies(1, 4),
    life=years(12, 15),
    description="""
        The Maltese is one of the oldest toy breeds, associated with the island of Malta and the
        central Mediterranean for more than two thousand years, and kept as a pampered companion
        by the ancient Greeks and Romans. It is a small, compact dog with a long, straight,
        silky coat of pure white that can reach the floor, dark eyes and a black nose. It has no
        undercoat and sheds very little.""",
    personality="""
        Maltese are gentle, playful and affectionate, and thrive on being close to their people.
        They are lively and fearless for their size and make alert little watchdogs. They can be
        sensitive to rough handling and are sometimes slow to house-train.""",
)

breed(
    "pekinese",
    name="Pekingese",
    origin="China",
    height=cm(15, 23),
    weight="Up to " + lb(14),
    litter=puppies(2, 4),
    life=years(12, 14),
    description="""
        The Pekingese was bred for centuries as a palace companion of the Chinese imperial court
        in Beijing, and reached the West after British troops took several from the Summer
        Palace in 1860. It is a compact, heavy-fronted toy dog with a flat face, a broad skull,
        heart-shaped drooping ears and a rolling gait. Its long, straight, coarse outer coat
        forms a mane around the neck and shoulders, and it may be of any color.""",
    personality="""
        Pekingese are dignified, independent and self-assured, with a lion-like courage out of
        proportion to their size. They are loyal and affectionate with their family but often
        aloof with strangers, and they can be stubborn to train. They are calm indoors, need only
        moderate exercise, and their flat faces make them sensitive to heat.""",
)

breed(
    "shih_tzu",
    name="Shih Tzu",
    origin="China",
    height=inch(9, 10.5),
    weight=lb(9, 16),
    litter=puppies(2, 5),
    life=years(10, 16),
    description="""
        The Shih Tzu developed in China, most likely from Tibetan dogs such as the Lhasa Apso
        crossed with the Pekingese, and was a favorite of the Chinese imperial court; its name
        means "little lion". It is a sturdy toy dog with a short muzzle, large round eyes and a
        long, dense, flowing double coat of any color. The tail is carried in a plume over the
        back.""",
    personality="""
        Shih Tzus are friendly, outgoing and affectionate, bred purely for companionship rather
        than work. They usually get along well with children, visitors and other pets. They are
        playful but adaptable, and content in a small home with short daily walks.""",
)

breed(
    "blenheim_spaniel",
    name="Cavalier King Charles Spaniel (Blenheim)",
    origin="England",
    height=inch(12, 13),
    weight=lb(13, 18),
    litter=puppies(2, 6),
    life=years(10, 14),
    description="""
        Blenheim is the rich chestnut-and-pearly-white color of the Cavalier King Charles
        Spaniel, named after Blenheim Palace, where the Dukes of Marlborough kept red-and-white
        toy spaniels. The Cavalier was developed in England from the 1920s to recreate the
        longer-nosed toy spaniels seen in paintings from the time of King Charles II. It is a
        graceful little spaniel with a gently rounded head, large dark eyes, long feathered ears
        and a silky, moderately long coat, and Blenheims often carry a chestnut spot, the
        "Blenheim lozenge", on top of the head.""",
    personality="""
        Cavaliers are gentle, affectionate and eager to please, and friendly with strangers,
        children and other animals. They enjoy a lap as much as a country walk and adapt to most
        households. They dislike being left alone for long and make poor guard dogs.""",
)

breed(
    "papillon",
    name="Papillon",
    origin="France and Belgium",
    height=inch(8, 11),
    weight=lb(5, 10),
    litter=puppies(2, 4),
    life=years(14, 16),
    description="""
        The Papillon is a toy spaniel descended from the dwarf spaniels seen in European court
        paintings since the Renaissance, developed mainly in France and Belgium. Its name is
        French for "butterfly", after its large, erect, fringed ears; the drop-eared variety is
        called the Phalène, or "moth". It is fine-boned, with a single, long, silky coat that is
        white with patches of any color, and a plumed tail carried over the back.""",
    personality="""
        Papillons are lively, alert and highly intelligent, learn quickly and often excel at
        obedience and agility. They are affectionate with their family and usually outgoing with
        visitors. Despite their dainty looks they are hardy and active, and they can be vocal
        watchdogs.""",
)

breed(
    "toy_terrier",
    name="English Toy Terrier",
    origin="England",
    height=cm(25, 30),
    weight=lb(6, 8),
    litter=puppies(2, 4),
    life=years(12, 15),
    description="""
        The English Toy Terrier (Black and Tan) is a small relative of the Manchester Terrier,
        developed in nineteenth-century England, when little terriers were prized both for
        ratting and as companions. It is a sleek, elegant dog with a long, wedge-shaped head,
        erect "candle-flame" ears and a short, dense, glossy coat that is always black with rich
        mahogany tan markings. The breed is rare today and is listed as a vulnerable native
        breed in Britain.""",
    personality="""
        English Toy Terriers are alert, keen and spirited, with a true terrier's interest in
        anything that moves. They are devoted to their owners, can be reserved with strangers and
        are quick to raise the alarm. They are intelligent and respond well to gentle, consistent
        training.""",
)

# --- Hounds --------------------------------------------------------------------------

breed(
    "rhodesian_ridgeback",
    name="Rhodesian Ridgeback",
    origin="Zimbabwe (southern Africa)",
    height=sexes(cm(63, 69), cm(61, 66)),
    weight=sexes("about " + lb(85), "about " + lb(70)),
    litter=puppies(6, 10),
    life=years(10, 12),
    description="""
        The Rhodesian Ridgeback was developed by European settlers in southern Africa, who
        crossed their dogs with the ridged hunting dogs of the Khoikhoi people, and it became
        famous for holding lions at bay for hunters. Its standard was drawn up in Rhodesia, now
        Zimbabwe, in 1922. It is a strong, muscular, athletic hound with a short, sleek coat from
        light wheaten to red wheaten. Its hallmark is the ridge along the back, where the hair
        grows in the opposite direction to the rest of the coat.""",
    personality="""
        Ridgebacks are dignified, intelligent and loyal, affectionate with their family and
        reserved with strangers. They are strong-willed and independent, so they need firm,
        patient and consistent training from an early age. They are protective without being
        aggressive, and they need plenty of exercise.""",
)

breed(
    "afghan_hound",
    name="Afghan Hound",
    origin="Afghanistan",
    height=sexes(cm(68, 74), cm(63, 69)),
    weight=sexes("about " + lb(60), "about " + lb(50)),
    litter=puppies(6, 8),
    life=years(12, 14),
    description="""
        The Afghan Hound is an ancient sighthound from the mountains of Afghanistan, where it
        hunted hare, gazelle and other game over rough ground by sight and speed; it reached
        Britain in the early twentieth century. It is tall and aristocratic, with a long,
        refined head, prominent hip bones, large feet and a ring at the end of its tail. It wears
        a long, fine, silky coat, with a short-haired "saddle" along the back in mature dogs.""",
    personality="""
        Afghans are dignified and aloof, often reserved with strangers, yet sensitive,
        affectionate and clownish with those they know. They are independent thinkers and can be
        hard to train, and their strong chase instinct means they should run only in safely
        fenced areas. Their long coat needs regular, thorough grooming.""",
)

breed(
    "basset",
    name="Basset Hound",
    origin="England (from French stock)",
    height=cm(33, 38),
    weight=lb(40, 65),
    litter=puppies(6, 10),
    life=years(10, 13),
    description="""
        The Basset Hound descends from the short-legged bassets of France, bred to trail hares
        and rabbits with hunters on foot, and the modern breed was developed in England in the
        late nineteenth century; "bas" means "low" in French. It is a heavy-boned, long-bodied
        hound on short legs, with a domed head, loose skin, a mournful expression and very long,
        velvety ears. Its short, smooth coat is usually tricolor or lemon and white, and its
        nose is one of the keenest of any breed.""",
    personality="""
        Bassets are placid, good-natured and sociable, and get on well with children and other
        dogs. They are patient but stubborn, and once on a scent they can be hard to call back.
        They have a deep, melodious bay and tend to put on weight, so regular walks matter.""",
)

breed(
    "beagle",
    name="Beagle",
    origin="England",
    height=cm(33, 40),
    weight="9\u201314 kg (20\u201330 lb)",
    litter=puppies(4, 8),
    life=years(10, 15),
    description="""
        The Beagle is a scent hound developed in England to hunt hares in packs, followed by
        hunters on foot, and the modern breed took shape in the mid-nineteenth century. It is a
        compact, sturdy hound with a broad head, long, low-set ears and soft brown or hazel
        eyes. Its short, dense, weatherproof coat is most often tricolor (black, tan and white)
        or lemon and white, and the tail has a white tip.""",
    personality="""
        Beagles are merry, friendly and curious, and usually get along with children, strangers
        and other dogs. Led by their nose, they can be independent and easily distracted, so
        reliable recall takes patient training. They dislike being left alone and may howl or
        bay.""",
)

breed(
    "bloodhound",
    name="Bloodhound",
    origin="Belgium",
    height=sexes(inch(25, 27), inch(23, 25)),
    weight=sexes(lb(90, 110), lb(80, 100)),
    litter=puppies(6, 12),
    life=years(10, 12),
    description="""
        The Bloodhound descends from the hounds kept since the Middle Ages by the monks of the
        Abbey of Saint-Hubert in the Belgian Ardennes, and it was developed further in England.
        It has the keenest sense of smell of any dog and is still used to trail missing people
        and fugitives. It is a large, powerful hound with loose skin hanging in deep folds about
        the head and neck, long thin ears, deep-set eyes and a short coat in black and tan, liver
        and tan, or red.""",
    personality="""
        Bloodhounds are gentle, affectionate and even-tempered, and good-natured with people and
        other dogs. On a trail they are tireless and single-minded, which makes them stubborn and
        hard to recall. They drool a good deal, have a deep bay, and need space and regular
        exercise.""",
)

breed(
    "bluetick",
    name="Bluetick Coonhound",
    origin="United States",
    height=sexes(inch(22, 27), inch(21, 25)),
    weight=sexes(lb(55, 80), lb(45, 65)),
    litter=puppies(6, 10),
    life=years(11, 12),
    description="""
        The Bluetick Coonhound was developed in the southern United States, mainly from French
        Grand Bleu de Gascogne hounds and English Foxhounds, to trail raccoons by night and hold
        them up a tree. It was recognized by the American Kennel Club in 2009. It is a muscular,
        athletic hound with long ears and a short, glossy coat of dark blue ticking with black
        spots, often with tan markings on the face and legs.""",
    personality="""
        Blueticks are friendly, devoted and gentle at home, but determined and tireless on a
        scent. Their strong hunting drive means they may chase small animals and need a secure
        yard. They are known for a loud, bawling bay and respond best to patient, consistent
        training.""",
)

breed(
    "black_and_tan_coonhound",
    name="Black and Tan Coonhound",
    origin="United States",
    height=sexes(inch(25, 27), inch(23, 25)),
    weight=lb(65, 110),
    litter=puppies(6, 10),
    life=years(10, 12),
    description="""
        The Black and Tan Coonhound was developed in the Appalachian and Ozark regions of the
        United States, largely from Bloodhounds and foxhounds, to trail raccoons by scent and bay
        at the tree. In 1945 it became the first coonhound breed recognized by the American
        Kennel Club. It is a large, powerful hound with long, low-set ears and a short, dense
        coat of coal black with rich tan markings above the eyes and on the muzzle, chest and
        legs.""",
    personality="""
        Black and Tans are easygoing, friendly and mellow at home, and tend to get on well with
        children and other dogs. In the field they are tireless and single-minded, and a scent
        can make them deaf to calls. They have a deep, far-carrying voice and need plenty of
        exercise.""",
)

breed(
    "walker_hound",
    name="Treeing Walker Coonhound",
    origin="United States",
    height=sexes(inch(22, 27), inch(20, 25)),
    weight=lb(50, 70),
    litter=puppies(6, 10),
    life=years(12, 13),
    description="""
        The Treeing Walker Coonhound descends from the Walker foxhounds bred in Kentucky in the
        nineteenth century from English and American foxhound stock, and was developed to trail
        raccoons and drive them up trees. It was separated from the Walker foxhound in the
        mid-twentieth century and recognized by the American Kennel Club in 2012. It is a lean,
        athletic hound with long ears and a short, smooth, glossy coat, usually tricolor: white
        with black and tan markings.""",
    personality="""
        Treeing Walkers are friendly, confident and good-natured, and get along well with
        people, children and other dogs. They have great stamina and a strong hunting drive, so
        they need vigorous exercise and a secure yard. Their clear, ringing bay carries a long
        way.""",
)

breed(
    "english_foxhound",
    name="English Foxhound",
    origin="England",
    height=inch(23, 25),
    weight=lb(65, 75),
    litter=puppies(6, 10),
    life=years(10, 13),
    description="""
        The English Foxhound was developed in England from the sixteenth century onwards to hunt
        foxes in packs, followed by riders on horseback, and hunts have kept careful stud books
        for it since the late 1700s. It is a powerful, well-balanced hound with strong bone, a
        deep chest, straight legs and round feet built for endurance. Its short, hard coat is
        usually black, tan and white, or white with tan, lemon or badger-pied markings.""",
    personality="""
        English Foxhounds are friendly, gentle and sociable, bred to live and work in a pack and
        generally good with other dogs. They have enormous stamina, need a great deal of exercise
        and are rarely content as apartment pets. Their strong scenting drive and loud voice call
        for a secure yard and patient training.""",
)

breed(
    "redbone",
    name="Redbone Coonhound",
    origin="United States",
    height=sexes(inch(22, 27), inch(21, 26)),
    weight=lb(45, 70),
    litter=puppies(6, 10),
    life=years(12, 15),
    description="""
        The Redbone Coonhound was developed in the southeastern United States from red foxhounds
        brought by Scottish immigrants and, later, Irish hounds, selectively bred for a solid red
        coat and speed on the trail. It hunts raccoons as well as larger game such as bear and
        cougar. It is a handsome, well-muscled hound with long ears, a pleading expression and a
        short, smooth, glossy coat of deep red, sometimes with a little white on the chest or
        feet.""",
    personality="""
        Redbones are even-tempered, amiable and eager to please, and make affectionate
        companions at home. On a scent they are bold, tireless and vocal, with a sweet,
        melodious bay. They need regular vigorous exercise and respond well to patient,
        reward-based training.""",
)

breed(
    "borzoi",
    name="Borzoi",
    origin="Russia",
    height=sexes(cm(75, 85), cm(68, 78)),
    weight=sexes(lb(75, 105), lb(60, 85)),
    litter=puppies(5, 8),
    life=years(9, 14),
    description="""
        The Borzoi, formerly called the Russian Wolfhound, is a large sighthound bred for
        centuries by the Russian aristocracy to course wolves, foxes and hares in open country.
        It is tall and elegant, with a long, narrow head, a deep but narrow chest and a
        gracefully arched back. Its long, silky coat may be flat, wavy or rather curly, with
        profuse feathering, and it comes in any color.""",
    personality="""
        Borzois are quiet, gentle and dignified, affectionate with their family and often
        reserved with strangers. They are independent and sensitive, and respond best to calm,
        patient training. Their chase instinct is intense, so they should run only in securely
        fenced areas.""",
)

breed(
    "irish_wolfhound",
    name="Irish Wolfhound",
    origin="Ireland",
    height=sexes("at least " + inch(32), "at least " + inch(30)),
    weight=sexes("at least " + lb(120), "at least " + lb(105)),
    litter=puppies(4, 8),
    life=years(6, 8),
    description="""
        The Irish Wolfhound is an ancient Irish sighthound used to hunt wolves and deer and as a
        war dog. After the last wolves in Ireland were killed it nearly died out, and it was
        revived in the nineteenth century by Captain George Augustus Graham. It is the tallest
        of all dog breeds, a muscular yet graceful giant with a long head, small ears and a long
        tail. Its rough, wiry coat is especially long over the eyes and under the jaw, and comes
        in grey, brindle, red, black, white or fawn.""",
    personality="""
        Irish Wolfhounds are calm, gentle and patient, true "gentle giants". They are friendly,
        rarely aggressive and too easygoing to be guard dogs, though their size deters intruders.
        They need room to stretch out and, like most giant breeds, they are short-lived.""",
)

breed(
    "italian_greyhound",
    name="Italian Greyhound",
    origin="Italy",
    height=cm(32, 38),
    weight=lb(7, 14),
    litter=puppies(2, 5),
    life=years(14, 15),
    description="""
        The Italian Greyhound is a miniature sighthound whose ancestors were kept as companions
        around the Mediterranean over two thousand years ago, and it was a favorite of
        Renaissance Italian nobility. It looks like a small, slender Greyhound, with a long,
        narrow head, a deep chest, an arched loin and long, fine legs, and it moves with a
        high-stepping gait. The coat is short, fine and glossy, in solid colors such as grey,
        slate, fawn or black, sometimes with white markings.""",
    personality="""
        Italian Greyhounds are affectionate, gentle and playful, bond closely with their people
        and love warmth and comfort. They can be timid with strangers and are sensitive to harsh
        handling. Their fine legs are prone to fractures from jumps and falls, and they feel the
        cold.""",
)

breed(
    "whippet",
    name="Whippet",
    origin="England",
    height=sexes(inch(19, 22), inch(18, 21)),
    weight=lb(25, 40),
    litter=puppies(4, 8),
    life=years(12, 15),
    description="""
        The Whippet was developed in northern England in the nineteenth century, largely from
        small Greyhounds crossed with terriers, and working men used it for rabbit coursing and
        straight-line racing. It is the fastest dog of its weight, reaching about 56 km/h (35
        mph). It looks like a medium-sized Greyhound, with a long, lean head, a deep chest, an
        arched loin and a short, fine, close coat of any color.""",
    personality="""
        Whippets are gentle, quiet and affectionate, calm and cuddly indoors yet explosive
        runners outside. They are usually good with children and other dogs, but their chase
        instinct puts cats and small animals at risk. They are sensitive, feel the cold and
        respond best to gentle training.""",
)

breed(
    "ibizan_hound",
    name="Ibizan Hound",
    origin="Spain (Balearic Islands)",
    height=sexes(cm(66, 72), cm(60, 67)),
    weight=sexes("about " + lb(50), "about " + lb(45)),
    litter=puppies(6, 10),
    life=years(11, 14),
    description="""
        The Ibizan Hound comes from Ibiza and the other Balearic Islands of Spain, where it has
        long been used to hunt rabbits by sight, scent and hearing, often in packs. It resembles
        the hunting dogs of ancient Egyptian art and is traditionally said to have reached the
        islands with Phoenician traders. It is a tall, lean, deer-like hound with large erect
        ears, a long narrow head, amber eyes and a flesh-colored nose; the coat is smooth or
        wire-haired, in red, white, or red and white.""",
    personality="""
        Ibizan Hounds are even-tempered, affectionate and loyal, and may be reserved with
        strangers. They are clean, quiet and clownish at home, but extremely agile and able to
        jump remarkable heights from a standstill, so they need secure, high fencing. Their
        hunting drive is strong and they thrive on daily running.""",
)

breed(
    "norwegian_elkhound",
    name="Norwegian Elkhound",
    origin="Norway",
    height=sexes("about " + cm(52), "about " + cm(49)),
    weight=sexes("about " + lb(55), "about " + lb(48)),
    litter=puppies(4, 8),
    life=years(12, 15),
    description="""
        The Norwegian Elkhound is an ancient Nordic spitz used by hunters to track moose (called
        elk in Europe) and hold them at bay, barking, until the hunter arrives; dogs of its type
        go back to Viking times. It is a compact, square-built dog with a wedge-shaped head,
        pointed erect ears and a tail curled tightly over the back. Its thick, weather-resistant
        double coat is grey, with black tips on the outer hairs and a lighter undercoat, legs and
        underside.""",
    personality="""
        Elkhounds are bold, energetic and friendly, devoted to their family and good watchdogs
        without being aggressive. They are independent and can be strong-willed, so training
        needs to be firm, fair and varied. They are vocal, shed heavily and need plenty of daily
        exercise.""",
)

breed(
    "otterhound",
    name="Otterhound",
    origin="England",
    height=sexes("about " + inch(27), "about " + inch(24)),
    weight=sexes("about " + lb(115), "about " + lb(80)),
    litter=puppies(6, 10),
    life=years(10, 13),
    description="""
        The Otterhound is a large, rough-coated scent hound developed in Britain, with roots in
        the Middle Ages, to hunt otters along rivers; since otter hunting was banned in 1978 it
        has become one of the rarest British breeds. It has a large, strong body, a big head,
        long pendant ears with a distinctive fold, and large webbed feet for swimming. Its dense,
        rough, slightly oily double coat is water-resistant and comes in any recognized hound
        color.""",
    personality="""
        Otterhounds are amiable, boisterous and even-tempered, affectionate with their family
        and friendly toward strangers and other dogs. They are independent and, once on a scent,
        very determined, so training takes patience. They love swimming, have a loud, musical bay
        and need plenty of exercise.""",
)

breed(
    "saluki",
    name="Saluki",
    origin="Middle East",
    height=f"Males {inch(23, 28)}, females smaller",
    weight=lb(40, 65),
    litter=puppies(4, 8),
    life=years(12, 14),
    description="""
        The Saluki is one of the oldest known breeds, a sighthound kept for thousands of years by
        the peoples of the Middle East, from Arabia to Iran, to hunt gazelle and hare. It is
        built for speed and endurance, slender and graceful, with a long, narrow head and long,
        drooping ears. There is a smooth variety and a more common feathered one, with silky
        fringes on the ears, legs and tail, and colors include cream, fawn, golden, red, grizzle,
        tricolor and black and tan.""",
    personality="""
        Salukis are gentle, dignified and independent, devoted to their family yet often
        reserved with strangers. They are sensitive, dislike harsh handling and can be aloof
        about obedience. Their chase instinct is very strong, so they need safe, fenced places
        to run.""",
)

breed(
    "scottish_deerhound",
    name="Scottish Deerhound",
    origin="Scotland",
    height=sexes(inch(30, 32), "from " + inch(28)),
    weight=sexes(lb(85, 110), lb(75, 95)),
    litter=puppies(6, 10),
    life=years(8, 11),
    description="""
        The Scottish Deerhound is an ancient sighthound of the Scottish Highlands, bred to course
        red deer and long associated with Scottish chieftains. It resembles a large, rough-coated
        Greyhound, with a long head, a deep chest and long legs. Its harsh, ragged coat is most
        often dark blue-grey, and also grey, brindle, yellow, sandy red or fawn.""",
    personality="""
        Deerhounds are gentle, dignified and friendly, polite with strangers and rarely
        aggressive, so they make poor guard dogs. They are calm and quiet indoors but need space
        to gallop in a secure area, since they will chase anything that runs. They are sensitive
        and thrive on companionship.""",
)

# --- Gun dogs, part one --------------------------------------------------------------

breed(
    "weimaraner",
    name="Weimaraner",
    origin="Germany",
    height=sexes(inch(25, 27), inch(23, 25)),
    weight=sexes(lb(70, 90), lb(55, 75)),
    litter=puppies(6, 10),
    life=years(10, 13),
    description="""
        The Weimaraner was developed in the early nineteenth century at the court of Weimar in
        Germany as a hunting dog for large game such as boar, deer and bear, and later became a
        versatile pointing and retrieving gun dog. It is a large, graceful, athletic dog with a
        short, sleek coat of silver-grey to mouse-grey, which earned it the nickname "Grey
        Ghost". Its eyes are light amber, grey or blue-grey, and there is also a rarer
        long-haired variety.""",
    personality="""
        Weimaraners are friendly, fearless and alert, with tremendous energy and stamina. They
        bond very closely to their family and can become anxious or destructive if left alone or
        under-exercised. They are intelligent and learn fast, but need firm, consistent training
        and vigorous daily exercise.""",
)

# --- Bull-type terriers --------------------------------------------------------------

breed(
    "staffordshire_bullterrier",
    name="Staffordshire Bull Terrier",
    origin="England",
    height=cm(36, 41),
    weight=sexes(lb(28, 38), lb(24, 34)),
    litter=puppies(4, 8),
    life=years(12, 14),
    description="""
        The Staffordshire Bull Terrier was developed in the English Midlands, especially
        Staffordshire, in the nineteenth century by crossing the Bulldog of the day with
        terriers; it was first used for ratting and dog fighting, and The Kennel Club recognized
        it in 1935. It is a muscular, stocky, medium-sized dog with a broad head, pronounced
        cheek muscles and a short foreface. Its short, smooth coat is red, fawn, white, black,
        blue or brindle, with or without white.""",
    personality="""
        Staffies are bold, tenacious and courageous, yet highly affectionate and people-loving,
        with a well-known fondness for children. They can be combative with other dogs, so early
        socialization and training are important. They are energetic and playful and need
        regular exercise.""",
)

breed(
    "american_staffordshire_terrier",
    name="American Staffordshire Terrier",
    origin="United States",
    height=sexes(inch(18, 19), inch(17, 18)),
    weight=lb(40, 70),
    litter=puppies(4, 8),
    life=years(12, 16),
    description="""
        The American Staffordshire Terrier descends from the bull-and-terrier dogs brought to the
        United States from England in the nineteenth century, and was recognized by the American
        Kennel Club in 1936, first under the name Staffordshire Terrier. It is a stocky,
        muscular, medium-sized dog that gives an impression of great strength for its size, with
        a broad head and pronounced cheek muscles. Its short, stiff, glossy coat may be of any
        color, solid, parti-colored or patched.""",
    personality="""
        Am Staffs are confident, good-natured and very loyal, affectionate with their family and
        usually friendly with people. They are keenly aware of their surroundings and can be
        assertive with other dogs, so early socialization and firm, positive training are
        essential. They are energetic and need daily exercise.""",
)


# -------------------------------------------------------------------------------------

def main(argv):
    root = Path(__file__).resolve().parents[2]
    out = Path(argv[1]) if len(argv) > 1 else root / "resources" / "BreedInfos.plist"
    with open(out, "wb") as f:
        plistlib.dump(BREEDS, f, fmt=plistlib.FMT_XML, sort_keys=True)
    print(f"wrote {len(BREEDS)} entries to {out}")


if __name__ == "__main__":
    main(sys.argv)
