#!/usr/bin/env python3
"""Writes resources/BreedInfos.plist, the breed-information table shipped with Woofsy.

The table is keyed by the breed classifier's labels, exactly as the model spells them.
Sizes are entered once, in the unit of the standard they come from, and the other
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
    return _num(value, 0.1 if value < 10 else 0.5 if value < 20 else 1)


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
    weight="9–14 kg (20–30 lb)",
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
        foxes in packs, followed by riders on horseback, and hunts have kept careful breeding
        records for it since the eighteenth century. It is a powerful, well-balanced hound with strong bone, a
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


# --- Terriers ------------------------------------------------------------------------

breed(
    "bedlington_terrier",
    name="Bedlington Terrier",
    origin="England",
    height=sexes("about " + inch(16.5), "about " + inch(15.5)),
    weight=lb(17, 23),
    litter=puppies(3, 6),
    life=years(11, 16),
    description="""
        The Bedlington Terrier comes from the mining district around Bedlington in
        Northumberland, England, where it was bred in the early nineteenth century to catch
        rats, rabbits and badgers, and was also raced and used by poachers. It looks remarkably
        like a lamb, with a pear-shaped head topped by a silky topknot, an arched back and a
        crisp, curly coat of mixed hard and soft hair. Colors are blue, liver or sandy, with or
        without tan.""",
    personality="""
        Bedlingtons are gentle, affectionate and playful at home, yet keep a terrier's courage
        and a remarkable turn of speed. They are usually good with people but may chase small
        animals and will stand up for themselves with other dogs. Their low-shedding coat needs
        regular clipping.""",
)

breed(
    "border_terrier",
    name="Border Terrier",
    origin="Great Britain (Anglo-Scottish border)",
    height=inch(11, 15),
    weight=sexes(kg(5.9, 7.1), kg(5.1, 6.4)),
    litter=puppies(3, 6),
    life=years(12, 15),
    description="""
        The Border Terrier was developed in the Cheviot Hills on the border between England and
        Scotland to bolt foxes from their earths and to run with the local foxhound packs. It is
        a small, workmanlike terrier with a distinctive otter-like head, a short, strong muzzle
        and legs long enough to keep up with a horse. Its harsh, dense, weather-resistant coat is
        red, grizzle and tan, blue and tan, or wheaten.""",
    personality="""
        Border Terriers are good-tempered, affectionate and adaptable, and among the most
        biddable of terriers. They are energetic and curious, need daily exercise and may chase
        cats and small animals. They generally get on well with children and other dogs.""",
)

breed(
    "kerry_blue_terrier",
    name="Kerry Blue Terrier",
    origin="Ireland",
    height=sexes(inch(18, 19.5), inch(17.5, 19)),
    weight=sexes(lb(33, 40), "slightly less"),
    litter=puppies(4, 8),
    life=years(12, 15),
    description="""
        The Kerry Blue Terrier originated in County Kerry in south-western Ireland, where it
        served as an all-round farm dog, hunting vermin, herding livestock and retrieving from
        water; it is often called Ireland's national terrier. It is a long-legged, muscular
        terrier with a long, lean head and a beard. Its soft, wavy, silky coat is black at birth
        and gradually clears, usually by eighteen months, to a shade of blue-grey.""",
    personality="""
        Kerry Blues are spirited, alert and people-oriented, affectionate and playful with their
        family and good watchdogs. They can be feisty with other dogs and need early
        socialization and firm, consistent training. Their non-shedding coat needs regular
        grooming and trimming.""",
)

breed(
    "irish_terrier",
    name="Irish Terrier",
    origin="Ireland",
    height="About " + inch(18),
    weight=sexes("about " + lb(27), "about " + lb(25)),
    litter=puppies(4, 8),
    life=years(13, 15),
    description="""
        The Irish Terrier is one of the oldest terrier breeds, an Irish farm dog used to control
        vermin, hunt and guard, and it served as a messenger and sentinel in the First World War.
        It is a racy, long-legged, graceful terrier with a long head, a beard and small V-shaped
        ears that fold forward. Its dense, wiry coat is a single solid color, bright red, golden
        red, red wheaten or wheaten, sometimes with a small white patch on the chest.""",
    personality="""
        Irish Terriers are bold, daring and full of life, nicknamed "daredevils", yet
        affectionate and loyal with their family. They are often quarrelsome with other dogs and
        need early socialization. They are intelligent but independent, and need firm, patient
        training and plenty of activity.""",
)

breed(
    "norfolk_terrier",
    name="Norfolk Terrier",
    origin="England",
    height=inch(9, 10),
    weight=lb(11, 12),
    litter=puppies(1, 4),
    life=years(12, 16),
    description="""
        The Norfolk Terrier comes from East Anglia in England, where small, game terriers were
        kept to hunt rats and bolt foxes. It shares its origins with the Norwich Terrier and was
        recognized in Britain as a separate breed, distinguished by its drop ears, in 1964. It
        is one of the smallest working terriers, short-legged, compact and sturdy, with V-shaped
        ears folded at the tips and a hard, wiry, straight coat in red, wheaten, black and tan,
        or grizzle.""",
    personality="""
        Norfolks are fearless, cheerful and lovable, with a terrier's spirit but a friendlier,
        less quarrelsome nature than many. They are active and inquisitive and may chase or dig,
        so they need a secure garden. They get on well with children and usually with other
        dogs.""",
)

breed(
    "norwich_terrier",
    name="Norwich Terrier",
    origin="England",
    height="Up to " + inch(10),
    weight="About " + lb(12),
    litter=puppies(1, 4),
    life=years(12, 15),
    description="""
        The Norwich Terrier was developed in the late nineteenth century around Norwich and
        Cambridge in eastern England as a small ratter and fox-bolting terrier, and it became a
        favorite of Cambridge University students. It differs from the closely related Norfolk
        Terrier by its erect, pointed ears. It is one of the smallest terriers, a compact, stocky
        dog with a foxy expression and a hard, wiry, straight coat in red, wheaten, black and
        tan, or grizzle.""",
    personality="""
        Norwich Terriers are cheerful, fearless and affectionate, confident without being
        aggressive. They are energetic and curious and love to dig and hunt, so they are safest
        walked on a lead. They are loyal companions that do well with children and other
        dogs.""",
)

breed(
    "yorkshire_terrier",
    name="Yorkshire Terrier",
    origin="England",
    height=inch(7, 8),
    weight="Up to " + lb(7),
    litter=puppies(2, 5),
    life=years(11, 15),
    description="""
        The Yorkshire Terrier was developed in the mid-nineteenth century in Yorkshire and
        Lancashire, in northern England, by working people who bred small terriers to catch rats
        in mills and mines; it later became a fashionable Victorian lap dog. It is a tiny,
        compact toy dog that carries itself with an important air. Its long, straight, silky
        coat is parted down the back and is steel blue on the body with rich tan on the head,
        chest and legs, while puppies are born black and tan.""",
    personality="""
        Yorkies are bold, confident and spirited, with a big terrier personality in a small body.
        They are affectionate with their family, can be bossy and quick to bark, and make alert
        watchdogs. They are intelligent and trainable but can be slow to house-train.""",
)

breed(
    "wire_haired_fox_terrier",
    name="Wire Fox Terrier",
    origin="England",
    height="Males up to " + cm(39) + ", females slightly smaller",
    weight=sexes("about " + lb(18), "about " + lb(16)),
    litter=puppies(3, 6),
    life=years(12, 15),
    description="""
        The Wire Fox Terrier was developed in England in the eighteenth and nineteenth centuries
        to bolt foxes that had gone to ground during the hunt, and it shares its origins with the
        Smooth Fox Terrier, from which it differs mainly in coat. It is a lively, well-balanced
        terrier with a long, flat skull, small V-shaped ears that drop forward and a high-set
        tail. Its dense, wiry, broken coat is mostly white, with black, tan, or black and tan
        markings.""",
    personality="""
        Wire Fox Terriers are alert, quick, bold and full of energy, always ready for action.
        They are affectionate and playful with their family but independent, and they love to
        dig, chase and bark. They need plenty of exercise, firm training and careful
        introductions to other pets.""",
)

breed(
    "lakeland_terrier",
    name="Lakeland Terrier",
    origin="England",
    height="Up to " + inch(14.5),
    weight=sexes("about " + kg(7.7), "about " + kg(6.8)),
    litter=puppies(3, 6),
    life=years(12, 16),
    description="""
        The Lakeland Terrier comes from the Lake District of Cumberland in northern England,
        where farmers used it with packs of hounds to hunt the foxes that preyed on their lambs
        in rocky fell country. It is a small, square, workmanlike terrier with a rectangular
        head, a beard and small V-shaped ears. Its dense, hard, weather-resistant coat comes in
        black and tan, blue and tan, red, wheaten, red grizzle, liver, blue or black.""",
    personality="""
        Lakelands are bold, friendly and self-confident, with a cheerful, mischievous streak.
        They are affectionate with their family and usually good with people, but like most
        terriers they may chase small animals. They are intelligent but independent, and need
        consistent training and daily activity.""",
)

breed(
    "sealyham_terrier",
    name="Sealyham Terrier",
    origin="Wales",
    height=cm(25, 31),
    weight=sexes("about " + kg(9), "about " + kg(8.2)),
    litter=puppies(3, 6),
    life=years(12, 14),
    description="""
        The Sealyham Terrier was developed between 1850 and 1891 by Captain John Edwardes on his
        Sealyham estate in Pembrokeshire, Wales, to hunt otters, badgers and foxes. It is a
        short-legged, sturdy terrier with a long, broad head, a full beard and eyebrows, and a
        body that is long for its height. Its weather-resistant coat has a hard, wiry outer layer
        over a soft undercoat, and is all white or white with lemon, tan, blue or badger
        markings on the head and ears.""",
    personality="""
        Sealyhams are alert, outgoing and fearless, yet calmer and more easygoing than many
        terriers. They are affectionate clowns with their family and can be wary of strangers,
        which makes them good watchdogs. They have a stubborn streak and need patient, consistent
        training.""",
)

breed(
    "airedale",
    name="Airedale Terrier",
    origin="England",
    height=sexes(cm(58, 61), cm(56, 59)),
    weight=lb(50, 65),
    litter=puppies(5, 9),
    life=years(11, 14),
    description="""
        The Airedale Terrier was developed in the mid-nineteenth century in the valley of the
        River Aire in Yorkshire, England, by crossing working terriers with the Otterhound, to
        hunt otters and rats along the river. The largest of the terriers, nicknamed the "King of
        Terriers", it later served as a police, messenger and guard dog. It is a muscular, square
        dog with a long, flat head, a beard, small V-shaped ears and a hard, dense, wiry coat
        that is tan with a black or grizzle saddle.""",
    personality="""
        Airedales are confident, outgoing and clever, with a sense of humor and great stamina.
        They are loyal and protective of their family, and can be dominant with other dogs. They
        need plenty of exercise and firm, varied training to keep them from getting bored.""",
)

breed(
    "cairn",
    name="Cairn Terrier",
    origin="Scotland",
    height=cm(24, 31),
    weight=kg(6, 7.5),
    litter=puppies(3, 6),
    life=years(13, 15),
    description="""
        The Cairn Terrier is one of the oldest terrier types of the Scottish Highlands and the
        Isle of Skye, used to bolt foxes, otters and vermin from the piles of stones, or cairns,
        that mark Highland fields; Toto in the 1939 film The Wizard of Oz was a Cairn. It is a
        small, short-legged but active terrier with a broad head, a foxy expression and small,
        pointed, erect ears. Its harsh, weather-resistant double coat is cream, wheaten, red,
        grey or nearly black, often brindled.""",
    personality="""
        Cairns are cheerful, fearless and inquisitive, full of energy and always ready for a
        game. They are affectionate with their family, usually good with children and alert
        watchdogs. They like to dig and chase, and respond best to firm but gentle training.""",
)

breed(
    "australian_terrier",
    name="Australian Terrier",
    origin="Australia",
    height=inch(10, 11),
    weight="Males about " + kg(6.5) + ", females slightly less",
    litter=puppies(2, 5),
    life=years(11, 15),
    description="""
        The Australian Terrier was developed in nineteenth-century Australia from British
        terriers, probably including the Cairn, Dandie Dinmont, Skye, Yorkshire and Norwich, to
        kill rats and snakes and to guard farms and mines. It was the first breed native to
        Australia to be recognized and shown there. It is a small, sturdy, long-bodied terrier
        with a soft topknot, a ruff around the neck, small pointed erect ears and a harsh,
        straight, weatherproof coat that is blue and tan, solid sandy or solid red.""",
    personality="""
        Australian Terriers are spirited, confident and courageous, yet affectionate and eager to
        please their family. They are alert watchdogs and keen hunters of small vermin, and may
        not tolerate other small pets. They are adaptable and easier to train than many
        terriers.""",
)

breed(
    "dandie_dinmont",
    name="Dandie Dinmont Terrier",
    origin="Scotland (Border country)",
    height=inch(8, 11),
    weight=lb(18, 24),
    litter=puppies(3, 6),
    life=years(12, 15),
    description="""
        The Dandie Dinmont Terrier comes from the Border country between Scotland and England,
        where it was used to hunt otters and badgers; it is named after a farmer in Sir Walter
        Scott's 1815 novel Guy Mannering who kept terriers of this type. It has a long, low,
        weasel-like body, a large head crowned with a silky topknot, large soulful eyes and a
        scimitar-shaped tail. Its crisp coat of hard and soft hair comes in two colors: pepper,
        from bluish black to silvery grey, and mustard, from reddish brown to pale fawn.""",
    personality="""
        Dandies are independent, dignified and intelligent, more reserved and less excitable than
        most terriers, but still game and determined. They are devoted to their family, can be
        wary of strangers and have a surprisingly deep bark. They can be stubborn and respond
        best to patient, positive training.""",
)

breed(
    "boston_bull",
    name="Boston Terrier",
    origin="United States",
    height=inch(15, 17),
    weight=lb(12, 25),
    litter=puppies(3, 5),
    life=years(11, 13),
    description="""
        The Boston Terrier was developed in Boston, Massachusetts, in the late nineteenth century
        from crosses of the Bulldog with the now-extinct White English Terrier, and it is one of
        the first breeds developed in the United States. It is nicknamed the "American
        Gentleman" for its tuxedo-like markings. It is a compact, short-backed, smooth-coated dog
        with a square head, a short muzzle, large round eyes and erect ears, colored brindle,
        seal or black with white on the muzzle, between the eyes and on the chest.""",
    personality="""
        Boston Terriers are friendly, lively and gentle, and make adaptable companions in town or
        country. They are intelligent and eager to please, though sometimes stubborn, and usually
        good with children and other pets. Their short faces make them sensitive to heat and
        strenuous exercise.""",
)

breed(
    "miniature_schnauzer",
    name="Miniature Schnauzer",
    origin="Germany",
    height=inch(12, 14),
    weight=lb(11, 20),
    litter=puppies(3, 6),
    life=years(12, 15),
    description="""
        The Miniature Schnauzer was developed in Germany in the late nineteenth century by
        crossing the Standard Schnauzer with smaller breeds, probably including the Affenpinscher
        and the Poodle, to produce a farm ratter. It is a sturdy, square-built little dog with a
        rectangular head, bushy eyebrows and a bristly beard and moustache. Its hard, wiry outer
        coat over a close undercoat comes in salt and pepper, black and silver, solid black or,
        in some countries, white.""",
    personality="""
        Miniature Schnauzers are alert, spirited and friendly, obedient and keen to be part of
        family life. They are good with children, make vigilant watchdogs and can be vocal.
        They are intelligent and trainable but need daily exercise and regular grooming.""",
)

breed(
    "giant_schnauzer",
    name="Giant Schnauzer",
    origin="Germany",
    height=cm(60, 70),
    weight=kg(35, 47),
    litter=puppies(5, 10),
    life=years(12, 15),
    description="""
        The Giant Schnauzer was developed in Bavaria in southern Germany in the late nineteenth
        century, probably by crossing the Standard Schnauzer with larger breeds such as the Great
        Dane and local sheepdogs, to drive cattle and guard farms and breweries; it later became
        a police and military dog. It is a large, powerful, square-built dog with a rectangular
        head, bushy eyebrows, a beard and a moustache. Its dense, hard, wiry coat is solid black
        or pepper and salt.""",
    personality="""
        Giant Schnauzers are loyal, intelligent and protective, reserved with strangers and
        devoted to their family. They are energetic and dominant, and need an experienced owner,
        firm training and a great deal of exercise and mental work. Under-exercised, they can
        become bored and destructive.""",
)

breed(
    "standard_schnauzer",
    name="Standard Schnauzer",
    origin="Germany",
    height=cm(45, 50),
    weight=kg(14, 20),
    litter=puppies(4, 8),
    life=years(13, 16),
    description="""
        The Standard Schnauzer is the original schnauzer, a medium-sized farm dog from southern
        Germany that guarded property, drove livestock to market and killed rats; its name comes
        from the German "Schnauze", meaning muzzle. It is robust and square-built, with a strong
        rectangular head, arched eyebrows and a bristly beard and moustache. Its hard, wiry coat
        is pepper and salt or pure black.""",
    personality="""
        Standard Schnauzers are intelligent, spirited and reliable, devoted to their family and
        suspicious of strangers, which makes them excellent watchdogs. They are energetic and
        quick to learn, but also bold and strong-willed. They need daily exercise, mental
        challenge and consistent training.""",
)

breed(
    "scotch_terrier",
    name="Scottish Terrier",
    origin="Scotland",
    height=cm(25, 28),
    weight=kg(8.6, 10.4),
    litter=puppies(3, 6),
    life=years(11, 13),
    description="""
        The Scottish Terrier, or "Scottie", is one of the Highland terriers of Scotland, bred to
        go to ground after foxes, badgers and vermin; its type was fixed in the late nineteenth
        century, when it was often called the Aberdeen Terrier. It is a short-legged, compact,
        heavy-boned dog with a long head, a beard and eyebrows, small pointed erect ears and a
        thick, upright tail. Its harsh, wiry, weather-resistant coat is black, wheaten or
        brindle.""",
    personality="""
        Scotties are independent, dignified and determined, sometimes aloof, but loyal and
        affectionate with their own family. They are reserved with strangers, territorial and
        brave, which makes them good watchdogs. They can be stubborn and scrappy with other dogs,
        so early training and socialization help.""",
)

breed(
    "tibetan_terrier",
    name="Tibetan Terrier",
    origin="Tibet (China)",
    height=cm(36, 41),
    weight=lb(18, 30),
    litter=puppies(3, 6),
    life=years(12, 15),
    description="""
        The Tibetan Terrier is an ancient breed from Tibet, where it was kept by monks and
        nomads as a companion, watchdog and herding helper; despite its name it is not a true
        terrier. It is a medium-sized, square, shaggy dog with a profuse double coat, long and
        fine, straight or wavy, that falls over the eyes. Its large, flat, snowshoe-like feet help
        it move over snow, and its tail curls over the back; it may be of almost any color.""",
    personality="""
        Tibetan Terriers are affectionate, lively and gentle with their family, and often
        reserved with strangers. They are intelligent and sensitive, and can be stubborn without
        gentle, consistent training. They are adaptable and agile, and their long coat needs
        regular grooming.""",
)

breed(
    "silky_terrier",
    name="Australian Silky Terrier",
    origin="Australia",
    height=inch(9, 10),
    weight=lb(8, 10),
    litter=puppies(3, 5),
    life=years(13, 15),
    description="""
        The Australian Silky Terrier was developed in Australia in the late nineteenth and early
        twentieth centuries by crossing the Yorkshire Terrier with the Australian Terrier. Though
        a toy in size, it is a true terrier that was used to kill rats and snakes. It is a small,
        low-set, fine-boned dog with a wedge-shaped head, small pointed erect ears and a long,
        straight, glossy coat that is blue and tan and parted along the back.""",
    personality="""
        Silkies are keen, alert, friendly and inquisitive, with a terrier's boldness and energy
        in a toy-sized body. They are affectionate with their family, can be bossy with other
        dogs and are quick to chase small animals. They enjoy walks and games and make lively
        watchdogs.""",
)

breed(
    "soft_coated_wheaten_terrier",
    name="Soft Coated Wheaten Terrier",
    origin="Ireland",
    height=sexes(inch(18, 19), inch(17, 18)),
    weight=sexes(lb(35, 40), lb(30, 35)),
    litter=puppies(4, 8),
    life=years(12, 14),
    description="""
        The Soft Coated Wheaten Terrier is an Irish farm dog with a history of more than two
        hundred years, used to herd and guard livestock and to hunt vermin, and it is related to
        the Kerry Blue and Irish Terriers. It is a medium-sized, square, well-built terrier with a
        rectangular head and a profuse single coat of soft, silky, gently waving hair. The adult
        coat is a clear wheaten color, while puppies are born darker and lighten as they
        mature.""",
    personality="""
        Wheatens are happy, friendly and steady, less scrappy than many terriers, and known for
        an exuberant jumping welcome that owners call the "Wheaten greetin'". They are
        affectionate with children and devoted to their family. They are intelligent but can be
        headstrong, and need consistent, gentle training.""",
)

breed(
    "west_highland_white_terrier",
    name="West Highland White Terrier",
    origin="Scotland",
    height=sexes("about " + inch(11), "about " + inch(10)),
    weight=lb(15, 20),
    litter=puppies(3, 6),
    life=years(13, 15),
    description="""
        The West Highland White Terrier was developed in western Scotland, notably by Colonel
        Edward Malcolm of Poltalloch, from the same stock as the Cairn and Scottish Terriers;
        white dogs were favored because they could not be mistaken for the quarry. It was bred to
        hunt foxes, badgers and vermin among the rocks. It is a small, sturdy, short-legged
        terrier with a rounded head, dark eyes, small pointed erect ears and a harsh, pure white
        double coat.""",
    personality="""
        Westies are happy, confident and curious, with plenty of terrier self-esteem. They are
        friendly and affectionate, alert watchdogs and keen to dig and chase. They are
        independent but trainable, and adapt well to town or country life.""",
)

breed(
    "lhasa",
    name="Lhasa Apso",
    origin="Tibet (China)",
    height=f"Males {inch(10, 11)}, females slightly smaller",
    weight=lb(12, 18),
    litter=puppies(3, 6),
    life=years(12, 15),
    description="""
        The Lhasa Apso is an ancient breed from Tibet, named after the holy city of Lhasa, and
        it was kept for centuries in monasteries and noble houses as an indoor sentinel that
        warned of intruders. It is a small, sturdy dog, longer than it is tall, with a heavy,
        straight, hard coat that reaches the floor, a beard and whiskers, and a tail carried over
        the back. It comes in many colors, including golden, sandy, honey, slate, smoke and
        parti-color.""",
    personality="""
        Lhasas are confident, independent and dignified, devoted to their family and often
        suspicious of strangers, with a sharp warning bark. They are playful and affectionate
        with those they know but do not care for rough handling. They can be stubborn and respond
        best to patient, consistent training.""",
)

# --- Gun dogs, part two --------------------------------------------------------------

breed(
    "flat_coated_retriever",
    name="Flat-Coated Retriever",
    origin="England",
    height=sexes(inch(23, 24.5), inch(22, 23.5)),
    weight=sexes(lb(60, 80), lb(55, 70)),
    litter=puppies(6, 10),
    life=years(8, 10),
    description="""
        The Flat-Coated Retriever was developed in nineteenth-century England, probably from the
        water dogs of Newfoundland crossed with setters and other retrievers, as a gamekeeper's
        dog for retrieving on land and from water. It is a powerful but elegant gun dog with a
        long, clean head, dark eyes, strong jaws and a moderately feathered tail. Its thick, flat,
        lustrous coat is solid black or solid liver.""",
    personality="""
        Flat-Coats are cheerful, optimistic and outgoing, known for their constantly wagging
        tails and a puppyish playfulness that lasts well into adulthood. They are friendly to
        people and other dogs and eager to please, but need a good deal of exercise and company.
        They are sensitive and respond best to positive training.""",
)

breed(
    "curly_coated_retriever",
    name="Curly-Coated Retriever",
    origin="England",
    height=sexes(inch(25, 27), inch(23, 25)),
    weight=lb(60, 95),
    litter=puppies(5, 10),
    life=years(10, 12),
    description="""
        The Curly-Coated Retriever is one of the oldest retriever breeds, developed in England by
        the late eighteenth century, probably from the extinct English Water Spaniel and the
        water dogs of Newfoundland, with later Poodle crosses, for wildfowling and retrieving
        game. It is a tall, strong, elegant gun dog with a long, wedge-shaped head. Its body is
        covered in a dense mass of small, tight, crisp curls that shed water, while the face is
        smooth, and it is solid black or solid liver.""",
    personality="""
        Curlies are confident, independent and proud, more reserved with strangers than most
        retrievers but affectionate with their family. They are intelligent, tireless workers on
        land and in water, and slower to mature than other retrievers. They need plenty of
        exercise and patient, varied training.""",
)

breed(
    "golden_retriever",
    name="Golden Retriever",
    origin="Scotland",
    height=sexes(cm(56, 61), cm(51, 56)),
    weight=sexes(lb(65, 75), lb(55, 65)),
    litter=puppies(6, 10),
    life=years(10, 12),
    description="""
        The Golden Retriever was developed in the Scottish Highlands in the mid-nineteenth
        century by Lord Tweedmouth, who crossed a yellow wavy-coated retriever with the
        now-extinct Tweed Water Spaniel to create a gun dog that retrieves shot game from land
        and water. It is a powerful, well-balanced dog with a broad head, kindly eyes and a
        dense, water-repellent double coat that is flat or wavy with good feathering. Its color
        ranges from cream to rich gold.""",
    personality="""
        Goldens are friendly, reliable and eager to please, gentle with children and tolerant of
        other pets. They are intelligent and easy to train, which makes them outstanding guide,
        assistance and search dogs. They are active and playful, love water and retrieving, and
        need daily exercise and company.""",
)

breed(
    "labrador_retriever",
    name="Labrador Retriever",
    origin="Great Britain (from Newfoundland stock)",
    height=sexes(inch(22.5, 24.5), inch(21.5, 23.5)),
    weight=sexes(lb(65, 80), lb(55, 70)),
    litter=puppies(5, 10),
    life=years(11, 13),
    description="""
        The Labrador Retriever descends from the water dogs that worked with fishermen in
        Newfoundland, and it was developed into a gun dog in nineteenth-century Britain, notably
        by the Earls of Malmesbury and the Dukes of Buccleuch. It is a strongly built,
        medium-large dog with a broad head, a kind expression and a thick, tapering "otter" tail.
        Its short, dense, water-resistant double coat is solid black, yellow or chocolate.""",
    personality="""
        Labradors are friendly, outgoing and even-tempered, eager to please and gentle with
        children and other animals. They are intelligent and easy to train, and are among the
        most widely used guide, assistance, detection and search-and-rescue dogs. They are
        energetic, love water and food, and need plenty of exercise to stay fit.""",
)

breed(
    "chesapeake_bay_retriever",
    name="Chesapeake Bay Retriever",
    origin="United States",
    height=sexes(inch(23, 26), inch(21, 24)),
    weight=sexes(lb(65, 80), lb(55, 70)),
    litter=puppies(6, 10),
    life=years(10, 13),
    description="""
        The Chesapeake Bay Retriever was developed in Maryland in the nineteenth century from two
        Newfoundland-type puppies rescued from a shipwreck in 1807, crossed with local
        retrievers, to retrieve waterfowl from the rough, icy waters of Chesapeake Bay. It is a
        powerful, muscular retriever with a broad, round head and clear yellowish or amber eyes.
        Its short, thick, wavy outer coat is oily and water-resistant over a dense, woolly
        undercoat, in any shade of brown, sedge or deadgrass.""",
    personality="""
        Chessies are bright, brave and hard-working, with a strong love of water. They are
        affectionate and protective of their family, more reserved with strangers and more
        strong-willed than other retrievers. They need an experienced owner, early socialization
        and plenty of exercise.""",
)

breed(
    "german_short_haired_pointer",
    name="German Shorthaired Pointer",
    origin="Germany",
    height=sexes(inch(23, 25), inch(21, 23)),
    weight=sexes(lb(55, 70), lb(45, 60)),
    litter=puppies(6, 10),
    life=years(10, 12),
    description="""
        The German Shorthaired Pointer was developed in nineteenth-century Germany as a
        versatile hunting dog that could point, track and retrieve on land and in water, bred
        from old German pointing dogs with English Pointer blood. It is a medium-large, athletic
        dog with a clean-cut head, a broad, strong muzzle and a deep chest. Its short, thick,
        tough coat is usually solid liver or liver and white, in patches, ticking or roan, and
        black and white is also accepted in Europe.""",
    personality="""
        German Shorthaired Pointers are friendly, intelligent and eager to please, affectionate
        with their family and generally good with children. They are tireless, enthusiastic
        hunters with great energy and need a lot of vigorous exercise. Without enough activity
        they can become restless and destructive.""",
)

breed(
    "vizsla",
    name="Vizsla",
    origin="Hungary",
    height=sexes(inch(22, 24), inch(21, 23)),
    weight=kg(20, 30),
    litter=puppies(5, 9),
    life=years(12, 14),
    description="""
        The Vizsla is Hungary's national pointing dog, descended from the hunting dogs of the
        Magyar tribes and developed by the Hungarian nobility as a versatile gun dog that points
        and retrieves on land and in water. It nearly disappeared after the two world wars and
        was rebuilt from a small number of surviving dogs. It is a lean, elegant, medium-sized
        dog with a short, dense, smooth coat in shades of golden rust, and its nose, eyes and
        nails blend with the coat color; a wire-haired variety is a separate breed.""",
    personality="""
        Vizslas are gentle, affectionate and lively, and stay so close to their owners that they
        are nicknamed "Velcro dogs". They are sensitive and eager to please, and respond poorly
        to harsh training. They have abundant energy and need a great deal of exercise and
        company.""",
)

breed(
    "english_setter",
    name="English Setter",
    origin="England",
    height=sexes(cm(65, 68), cm(61, 65)),
    weight=sexes(lb(65, 80), lb(45, 55)),
    litter=puppies(6, 9),
    life=years(10, 12),
    description="""
        The English Setter was developed in nineteenth-century England, notably by Edward
        Laverack, from the older setting spaniels that crouched, or "set", on finding game birds
        so that hunters could cast a net over them. It is an elegant, athletic gun dog with a
        long, lean head and a flat, silky coat with feathering on the ears, chest, legs and tail.
        Its white coat is flecked with colored speckles called belton: blue, orange, lemon, liver
        or tricolor.""",
    personality="""
        English Setters are gentle, friendly and mellow, affectionate with their family and good
        with children and other dogs. They are lively outdoors and need plenty of exercise, but
        settle calmly indoors. They can be stubborn and respond best to gentle, patient
        training.""",
)

breed(
    "irish_setter",
    name="Irish Setter",
    origin="Ireland",
    height=sexes("about " + inch(27), "about " + inch(25)),
    weight=sexes("about " + lb(70), "about " + lb(60)),
    litter=puppies(6, 10),
    life=years(12, 15),
    description="""
        The Irish Setter, or Red Setter, was developed in eighteenth-century Ireland as a gun dog
        that finds game birds and sets, or points, to show the hunter where they are. The solid
        red coat became fashionable in the nineteenth century, and the older red-and-white type
        survives as the separate Irish Red and White Setter. It is a tall, elegant, athletic dog
        with a long, lean head and a flat, silky coat of rich mahogany or chestnut red, with
        long feathering on the ears, chest, legs and tail.""",
    personality="""
        Irish Setters are outgoing, sweet-natured and exuberant, affectionate with everyone and
        poorly suited to guard work. They mature slowly and keep a rollicking, puppyish playfulness
        for years. They need a lot of exercise and patient, consistent training.""",
)

breed(
    "gordon_setter",
    name="Gordon Setter",
    origin="Scotland",
    height=sexes(inch(24, 27), inch(23, 26)),
    weight=sexes(lb(55, 80), lb(45, 70)),
    litter=puppies(6, 10),
    life=years(12, 13),
    description="""
        The Gordon Setter is Scotland's setter, developed at Gordon Castle in the late
        eighteenth and early nineteenth centuries, with the Fourth Duke of Gordon as its great
        patron, to hunt grouse and other game birds. It is the heaviest of the setters, a
        stylish, sturdy dog built for stamina rather than speed, with a deep head and long ears.
        Its soft, shining coat, straight or slightly wavy, is black with rich chestnut or
        mahogany markings and well feathered on the ears, legs, belly and tail.""",
    personality="""
        Gordon Setters are loyal, confident and affectionate, devoted to their family and more
        reserved with strangers than other setters, which makes them good watchdogs. They are
        intelligent but can be strong-willed. They have great stamina and need plenty of daily
        exercise.""",
)

breed(
    "brittany_spaniel",
    name="Brittany",
    origin="France",
    height=inch(17.5, 20.5),
    weight=lb(30, 40),
    litter=puppies(6, 8),
    life=years(12, 14),
    description="""
        The Brittany, long called the Brittany Spaniel, is a French pointing dog from the
        province of Brittany, where it was used for generations to hunt woodcock and other birds,
        and its breed club was founded in 1907. It is a compact, leggy, medium-sized gun dog that
        points like a setter, and many are born with a very short tail or none at all. Its dense,
        flat or wavy coat is orange and white or liver and white, often roan, and black and white
        is also accepted in France.""",
    personality="""
        Brittanys are bright, eager, happy and affectionate, and quick to learn. They are
        energetic, athletic dogs that need a lot of exercise and thrive with an active family.
        They are sensitive and respond best to gentle, positive training.""",
)

breed(
    "clumber",
    name="Clumber Spaniel",
    origin="England",
    height=sexes(inch(18, 20), inch(17, 19)),
    weight=sexes(lb(70, 85), lb(55, 70)),
    litter=puppies(4, 8),
    life=years(10, 12),
    description="""
        The Clumber Spaniel takes its name from Clumber Park, the Nottinghamshire estate of the
        Dukes of Newcastle, where it was developed in the late eighteenth and nineteenth
        centuries, possibly from spaniels brought over from France. It was bred to work slowly
        and quietly through dense cover, flushing and retrieving game for shooting parties. It is
        the heaviest of the spaniels, a long, low, massive dog with a large head, a heavy brow
        and a dense, straight, silky white coat with lemon or orange markings.""",
    personality="""
        Clumbers are gentle, loyal and easygoing, dignified with strangers and affectionate with
        their family. They are calmer and slower than other spaniels, yet keen and tireless in
        the field. They tend to drool and shed, and enjoy moderate daily exercise.""",
)

breed(
    "english_springer",
    name="English Springer Spaniel",
    origin="England",
    height=sexes("about " + inch(20), "about " + inch(19)),
    weight=sexes("about " + lb(50), "about " + lb(40)),
    litter=puppies(5, 9),
    life=years(12, 14),
    description="""
        The English Springer Spaniel is a gun dog developed in England to find game and "spring",
        or flush, it for the hunter and then retrieve it, and it was recognized as a distinct
        breed by The Kennel Club in 1902. It is a medium-sized, compact, upstanding spaniel with
        long, wide ears, a kind expression and a moderately long, flat or wavy coat with
        feathering. Colors are liver and white or black and white, with or without tan markings,
        often ticked or roan.""",
    personality="""
        English Springers are friendly, eager to please and quick to learn, affectionate with
        their family and usually good with children and other dogs. They are very energetic and
        need plenty of exercise and mental stimulation. They also excel as detection and sniffer
        dogs.""",
)

breed(
    "welsh_springer_spaniel",
    name="Welsh Springer Spaniel",
    origin="Wales",
    height=sexes(inch(18, 19), inch(17, 18)),
    weight=lb(35, 55),
    litter=puppies(4, 8),
    life=years(12, 15),
    description="""
        The Welsh Springer Spaniel is an old Welsh flushing spaniel, used for centuries to find
        game and spring it for the hunter, and it was recognized as a separate breed by The
        Kennel Club in 1902. It is slightly smaller and lighter than the English Springer, with
        smaller ears shaped like a vine leaf. Its straight, flat, silky coat is always rich red
        and white.""",
    personality="""
        Welsh Springers are loyal, affectionate and active, devoted to their family and more
        reserved with strangers than the English Springer. They are hard-working, tireless gun
        dogs that need plenty of exercise. They can be independent and respond best to patient,
        consistent training.""",
)

breed(
    "cocker_spaniel",
    name="Cocker Spaniel",
    origin="England",
    height=sexes(cm(39, 41), cm(38, 39)),
    weight=kg(13, 14.5),
    litter=puppies(4, 8),
    life=years(12, 14),
    description="""
        The Cocker Spaniel, known in North America as the English Cocker Spaniel, is a gun dog
        from England bred to flush and retrieve woodcock, from which it takes its name, and The
        Kennel Club recognized it as a separate breed in 1892. It is a compact, sturdy, merry dog
        with a soft expression, long, low-set ears and a flat, silky, feathered coat in solid
        colors such as black, red, golden and liver, or in parti-colors and roans. The smaller
        American Cocker Spaniel, with its rounder head and fuller coat, was developed from it in
        the United States.""",
    personality="""
        Cocker Spaniels are merry, affectionate and gentle, famous for their constantly wagging
        tails. They are intelligent and eager to please, and usually good with children and other
        pets. They are active and need daily exercise, play and regular grooming.""",
)

breed(
    "sussex_spaniel",
    name="Sussex Spaniel",
    origin="England",
    height=inch(13, 15),
    weight=lb(35, 45),
    litter=puppies(3, 6),
    life=years(13, 15),
    description="""
        The Sussex Spaniel was developed in the late eighteenth century in Sussex, England,
        notably by Augustus Fuller of Rosehill Park, to work through the dense undergrowth of the
        county's woods, giving tongue as it followed a scent. It is a long, low, massive spaniel
        with a broad head, heavy brows and large, lobe-shaped ears. Its abundant, flat, feathered
        coat is a distinctive rich golden liver.""",
    personality="""
        Sussex Spaniels are calm, friendly and affectionate, with a rather serious expression but
        a cheerful nature. They are steadier and slower than other spaniels, and may bark or bay
        when working. They are loyal to their family and need moderate daily exercise.""",
)

breed(
    "irish_water_spaniel",
    name="Irish Water Spaniel",
    origin="Ireland",
    height=sexes(inch(22, 24), inch(21, 23)),
    weight=sexes(lb(55, 68), lb(45, 58)),
    litter=puppies(5, 9),
    life=years(12, 13),
    description="""
        The Irish Water Spaniel is one of the oldest spaniel breeds, developed in Ireland and
        given its modern form in the 1830s and 1840s by Justin McCarthy of Dublin, to retrieve
        ducks and other waterfowl from cold, rough water. It is the tallest of the spaniels, with
        a topknot of long curls, a smooth face and a distinctive "rat tail" that is curly at the
        base and smooth for the rest of its length. Its dense, tightly curled, water-repellent
        coat is always solid liver, with a purplish tint called puce.""",
    personality="""
        Irish Water Spaniels are playful, inquisitive and clownish, devoted to their family but
        often reserved with strangers. They are intelligent, tireless workers that love to swim.
        They can be headstrong and need consistent training and plenty of exercise.""",
)

# --- Herding and guardian dogs -------------------------------------------------------

breed(
    "kuvasz",
    name="Kuvasz",
    origin="Hungary",
    height=sexes(cm(71, 76), cm(66, 70)),
    weight=sexes(kg(48, 62), kg(37, 50)),
    litter=puppies(5, 10),
    life=years(10, 12),
    description="""
        The Kuvasz is an ancient Hungarian livestock guardian whose ancestors are believed to
        have come to the Carpathian Basin with the Magyars more than a thousand years ago. It
        protected flocks and herds, and it was also kept by Hungarian nobility, including King
        Matthias Corvinus. It is a large, sturdy, well-balanced dog with a wedge-shaped head,
        dark almond-shaped eyes and a medium-length, wavy to straight double coat that is always
        white or ivory.""",
    personality="""
        The Kuvasz is fearless, independent and deeply loyal, protective of its family and
        property and suspicious of strangers. It thinks for itself, as a guardian must, and needs
        an experienced owner, patient and consistent training and early socialization. It needs
        space and regular exercise.""",
)

breed(
    "schipperke",
    name="Schipperke",
    origin="Belgium",
    height=sexes(inch(11, 13), inch(10, 12)),
    weight=lb(10, 16),
    litter=puppies(3, 7),
    life=years(13, 15),
    description="""
        The Schipperke is a small Belgian breed from Flanders and Brabant, developed from a black
        sheepdog type and kept by shoemakers, tradesmen and canal boatmen as a ratter and
        watchdog; its name is usually taken to mean "little shepherd" in Flemish. It is a
        compact, fox-faced dog with small, pointed, erect ears, and its tail may be full, naturally short or absent. Its
        dense, harsh black coat forms a ruff around the neck, a cape over the shoulders and
        culottes on the thighs, giving it an outline that slopes from shoulders to rump.""",
    personality="""
        Schipperkes are curious, confident and mischievous, with boundless energy and a strong
        watchdog instinct. They are devoted to their family, wary of strangers and quick to bark
        at anything unusual. They are independent but intelligent, and need firm, patient
        training and a secure yard.""",
)

breed(
    "groenendael",
    name="Belgian Shepherd (Groenendael)",
    origin="Belgium",
    height=sexes(cm(60, 66), cm(56, 62)),
    weight=sexes(kg(25, 30), kg(20, 25)),
    litter=puppies(6, 10),
    life=years(12, 14),
    description="""
        The Groenendael is the long-haired black variety of the Belgian Shepherd, named after the
        village of Groenendael near Brussels, where Nicolas Rose bred the first black long-haired
        dogs in the 1890s; in North America it is known as the Belgian Sheepdog. Like the other
        Belgian Shepherds it was developed from local herding dogs, and it has since served as a
        police, military, search-and-rescue and assistance dog. It is a square, elegant,
        medium-large dog with a proud head carriage, erect triangular ears and a long, straight,
        abundant coat of solid black with a thick ruff around the neck.""",
    personality="""
        Groenendaels are intelligent, alert and highly energetic, intensely devoted to their
        family and watchful with strangers. They are very trainable and excel at obedience,
        agility and protection work, but need an active owner and daily mental and physical
        challenges. Bored or under-exercised, they can become anxious or destructive.""",
)

breed(
    "malinois",
    name="Belgian Malinois",
    origin="Belgium",
    height=sexes(cm(60, 66), cm(56, 62)),
    weight=sexes(kg(25, 30), kg(20, 25)),
    litter=puppies(6, 10),
    life=years(12, 14),
    description="""
        The Malinois is the short-haired fawn variety of the Belgian Shepherd, named after the
        city of Mechelen (Malines in French), around which it was developed from local herding
        dogs in the late nineteenth century. Today it is the most widely used police and military
        working dog in many countries. It is a square, elegant, well-muscled dog with erect
        triangular ears and a short, dense coat from fawn to mahogany, with a black mask and
        black-tipped hairs that give a charcoaled overlay.""",
    personality="""
        Malinois are intelligent, intense and tireless, with an extremely strong drive to work.
        They are deeply devoted to their handler, protective and often reserved with strangers.
        They need an experienced, active owner, firm and consistent training and a great deal of
        exercise and mental work.""",
)

breed(
    "briard",
    name="Briard",
    origin="France",
    height=sexes(cm(62, 68), cm(56, 64)),
    weight=lb(55, 100),
    litter=puppies(6, 10),
    life=years(10, 12),
    description="""
        The Briard is an old French herding and guarding dog named after the Brie region east of
        Paris; it both herded sheep and protected the flock from wolves and thieves, and it also
        served the French army as a sentry, messenger and ambulance dog in the First World War.
        It is a large, strong, supple dog with a long, wavy, slightly dry coat, eyebrows that
        veil the eyes, and a beard and moustache. Colors are black, fawn or grey, and it has
        double dewclaws on the hind legs.""",
    personality="""
        Briards are loyal, protective and intelligent, devoted to their family and reserved with
        strangers. They have a strong herding instinct and may try to herd children or other
        pets. They need early socialization, firm but gentle training and plenty of
        exercise.""",
)

breed(
    "kelpie",
    name="Australian Kelpie",
    origin="Australia",
    height=sexes(cm(46, 51), cm(43, 48)),
    weight=kg(11, 20),
    litter=puppies(4, 8),
    life=years(12, 15),
    description="""
        The Australian Kelpie was developed in the late nineteenth century from collie-type
        working dogs brought from Scotland and northern England, to muster and drive sheep over
        vast distances in the heat of the Australian outback; it is famous for running across the
        backs of tightly packed sheep. It is a lithe, active, medium-sized dog with a fox-like
        head, pricked ears and great stamina. Its short, dense, weather-resistant double coat is
        black, black and tan, red, red and tan, fawn, chocolate or smoke blue.""",
    personality="""
        Kelpies are intelligent, alert and extremely energetic, with an almost inexhaustible
        capacity for work. They are loyal and eager to please, but without a job to do they
        become restless. They suit farms or very active owners who can offer daily exercise and
        training.""",
)

breed(
    "komondor",
    name="Komondor",
    origin="Hungary",
    height=sexes("at least " + cm(70), "at least " + cm(65)),
    weight=sexes(kg(50, 60), kg(40, 50)),
    litter=puppies(5, 10),
    life=years(10, 12),
    description="""
        The Komondor is a large Hungarian livestock guardian whose ancestors probably came to the
        Carpathian Basin with the nomadic Cumans, and for centuries it lived with the flocks,
        protecting them from wolves and thieves. Its most striking feature is its long white
        coat, which forms heavy cords or felted mats as the dog matures and helps it blend in
        with the sheep. Beneath the cords it is a big-boned, muscular dog.""",
    personality="""
        Komondors are calm, dignified and steady, but fearless and fiercely protective of their
        family and territory. They are independent and wary of strangers, so they need an
        experienced owner, thorough socialization and firm, patient training. Their corded coat
        needs careful care and takes a long time to dry.""",
)

breed(
    "old_english_sheepdog",
    name="Old English Sheepdog",
    origin="England",
    height=sexes("from " + cm(61), "from " + cm(56)),
    weight=lb(60, 100),
    litter=puppies(5, 10),
    life=years(10, 12),
    description="""
        The Old English Sheepdog was developed in south-western England, probably in the
        eighteenth or early nineteenth century, as a drover's dog that drove cattle and sheep to
        market. Drovers' dogs traditionally had docked tails, which gave the breed its nickname,
        "Bobtail". It is a strong, square, thickset dog with a bear-like shuffling gait and a
        profuse, shaggy double coat of grey, grizzle or blue, with white markings.""",
    personality="""
        Old English Sheepdogs are adaptable, intelligent and even-tempered, with a clownish,
        affectionate nature and a loud, distinctive bark. They are gentle with children and
        protective of their family. Their heavy coat needs extensive grooming, and they need
        regular exercise.""",
)

breed(
    "shetland_sheepdog",
    name="Shetland Sheepdog",
    origin="Scotland (Shetland Islands)",
    height=inch(13, 16),
    weight=lb(15, 25),
    litter=puppies(3, 6),
    life=years(12, 14),
    description="""
        The Shetland Sheepdog, or Sheltie, comes from the Shetland Islands north of mainland
        Scotland, where small working dogs herded the islands' small sheep, ponies and poultry,
        and the breed was refined with Rough Collie blood in the early twentieth century. It
        looks like a small Rough Collie, with a long, wedge-shaped head, small semi-erect ears
        and an abundant double coat with a full mane and frill. Colors are sable, tricolor, blue
        merle, black and white, and black and tan.""",
    personality="""
        Shelties are intelligent, gentle and loyal, very responsive to training and among the top
        performers in obedience and agility. They are affectionate with their family but reserved
        with strangers, and they tend to bark. They may try to herd children, cars or other
        pets.""",
)

breed(
    "collie",
    name="Rough Collie",
    origin="Scotland",
    height=sexes(cm(56, 61), cm(51, 56)),
    weight=sexes(kg(20.5, 29.5), kg(18, 25)),
    litter=puppies(4, 8),
    life=years(12, 14),
    description="""
        The Rough Collie developed from the herding dogs of Scotland and became fashionable after
        Queen Victoria took an interest in the breed at Balmoral in the 1860s; Lassie of film
        and television made it famous around the world. It is a large, lithe, graceful dog with
        a long, wedge-shaped head, a sweet expression, semi-erect ears and an abundant double
        coat with a magnificent mane and frill. Colors are sable and white, tricolor and blue
        merle, all with white markings.""",
    personality="""
        Rough Collies are gentle, loyal and intelligent, devoted to their family and especially
        good with children. They are sensitive and respond best to kind, positive training. They
        are alert and may bark, and need regular exercise and grooming.""",
)

breed(
    "border_collie",
    name="Border Collie",
    origin="Great Britain (Anglo-Scottish border)",
    height=sexes(inch(19, 22), inch(18, 21)),
    weight=lb(30, 55),
    litter=puppies(4, 8),
    life=years(12, 15),
    description="""
        The Border Collie was developed in the counties along the border between Scotland and
        England to gather and herd sheep in hill country, and its modern type traces back to a
        dog called Old Hemp, born in Northumberland in 1893. It is widely considered the finest
        sheepdog in the world, working the flock with a crouching stance and an intense stare
        known as "eye". It is a medium-sized, athletic dog with a smooth or moderately long
        double coat, most often black and white but also in many other colors.""",
    personality="""
        Border Collies are exceptionally intelligent, energetic and work-driven, and learn very
        quickly. They are loyal and responsive to their handler but may be reserved with
        strangers. Without a great deal of physical exercise and mental work they become bored,
        anxious or destructive.""",
)

breed(
    "bouvier_des_flandres",
    name="Bouvier des Flandres",
    origin="Belgium and France",
    height=sexes(cm(62, 68), cm(59, 65)),
    weight=sexes(kg(35, 40), kg(27, 35)),
    litter=puppies(5, 10),
    life=years(10, 12),
    description="""
        The Bouvier des Flandres is a cattle dog from Flanders, on both sides of the border
        between Belgium and France, used by farmers to drive cattle, pull carts and guard the
        farm; its name means "cow herder of Flanders". It nearly vanished during the First World
        War, when it served as a messenger and ambulance dog, and was rebuilt afterwards. It is a
        powerfully built, compact dog with a massive head, a beard and moustache and a tousled,
        harsh double coat, usually fawn to black, including grey, brindle and pepper and
        salt.""",
    personality="""
        Bouviers are calm, steady and rational, loyal and protective of their family, and wary
        of strangers. They are intelligent and willing to work, and excel as police, guard and
        assistance dogs. They need early socialization, firm and consistent training and regular
        exercise.""",
)

# --- Working dogs --------------------------------------------------------------------

breed(
    "rottweiler",
    name="Rottweiler",
    origin="Germany",
    height=sexes(cm(61, 68), cm(56, 63)),
    weight=sexes("about " + kg(50), "about " + kg(42)),
    litter=puppies(6, 10),
    life=years(9, 10),
    description="""
        The Rottweiler is believed to descend from the mastiff-type drover dogs that accompanied
        Roman legions, and it was developed in the town of Rottweil in southern Germany, where
        butchers used it to drive cattle to market and to guard their money; it later became a
        police and military dog. It is a robust, powerful, medium-large dog with a broad head, a
        strong muzzle and a compact, muscular body. Its short, coarse, dense coat is black with
        clearly defined rust to mahogany markings on the cheeks, muzzle, chest and legs.""",
    personality="""
        Rottweilers are calm, confident and courageous, devoted to their family and naturally
        protective, with a self-assured aloofness toward strangers. They are intelligent and
        eager to work, but strong and dominant, so they need an experienced owner, early
        socialization and consistent training. They need regular exercise and mental
        activity.""",
)

breed(
    "german_shepherd",
    name="German Shepherd",
    origin="Germany",
    height=sexes(cm(60, 65), cm(55, 60)),
    weight=sexes(kg(30, 40), kg(22, 32)),
    litter=puppies(5, 10),
    life=years(9, 13),
    description="""
        The German Shepherd Dog was developed in Germany from 1899 by the cavalry officer Max von
        Stephanitz, who shaped local herding dogs into a versatile working breed. It is one of
        the world's most widely used police, military, guide and search-and-rescue dogs. It is a
        strong, agile, well-muscled dog, slightly longer than tall, with erect pointed ears and a
        bushy tail, and its dense double coat, short or long, is most often black and tan, sable
        or solid black.""",
    personality="""
        German Shepherds are confident, courageous and highly intelligent, deeply loyal to their
        family and watchful with strangers. They learn quickly and love to work, and they need
        daily exercise, training and mental challenges. Well socialized, they are steady,
        protective and gentle companions.""",
)

breed(
    "doberman",
    name="Doberman Pinscher",
    origin="Germany",
    height=sexes(cm(68, 72), cm(63, 68)),
    weight=sexes(kg(40, 45), kg(32, 35)),
    litter=puppies(6, 10),
    life=years(10, 12),
    description="""
        The Doberman Pinscher was developed in the 1890s in Apolda, Germany, by the tax collector
        Karl Friedrich Louis Dobermann, who wanted a loyal, fearless dog to guard him on his
        rounds; the old German Pinscher, Rottweiler, Manchester Terrier and Greyhound are thought
        to be among its ancestors. It is a sleek, muscular, elegant, square-built dog with a long,
        wedge-shaped head and a short, hard, glossy coat. Colors are black or brown, and in some
        countries also blue or fawn, always with rust-red markings above the eyes and on the
        muzzle, chest and legs.""",
    personality="""
        Dobermans are alert, fearless and loyal, affectionate with their family and naturally
        protective. They are highly intelligent and very trainable, and excel as guard, police
        and service dogs. They need early socialization, consistent training and plenty of
        exercise.""",
)

breed(
    "miniature_pinscher",
    name="Miniature Pinscher",
    origin="Germany",
    height=cm(25, 30),
    weight=kg(4, 6),
    litter=puppies(2, 6),
    life=years(12, 16),
    description="""
        The Miniature Pinscher, or Min Pin, is an old German breed, the Zwergpinscher, developed
        from small German Pinschers to catch rats in homes and stables; despite its look it is not
        a small Doberman, and it is in fact the older of the two breeds. It is a small, square,
        sturdy, well-balanced dog that moves with a high-stepping "hackney" gait. Its short,
        smooth, shiny coat is solid red, stag red, or black or chocolate with rust markings.""",
    personality="""
        Min Pins are fearless, energetic and proud, curious and full of fun, with a huge
        personality for their size. They are loyal to their family but can be wary of strangers
        and bossy with other dogs. They are clever escape artists and need a secure home and
        consistent training.""",
)

breed(
    "greater_swiss_mountain_dog",
    name="Greater Swiss Mountain Dog",
    origin="Switzerland",
    height=sexes(cm(65, 72), cm(60, 68)),
    weight=sexes(lb(115, 140), lb(85, 110)),
    litter=puppies(6, 10),
    life=years(8, 11),
    description="""
        The Greater Swiss Mountain Dog is the largest of the four Swiss Sennenhund breeds,
        descended from the big working dogs of Swiss farms that drove cattle, pulled carts and
        guarded the farmstead, and it was rediscovered and revived in the early twentieth century
        with the help of Albert Heim. It is a large, powerful, heavy-boned dog with a broad head
        and a short, dense double coat. It is tricolored: black with rich rust and symmetrical
        white markings on the head, chest, feet and tail tip.""",
    personality="""
        Greater Swiss Mountain Dogs are confident, faithful and good-natured, gentle with their
        family and alert watchdogs. They are bold and vigilant but not aggressive. They mature
        slowly, need early training and socialization, and enjoy moderate exercise and jobs such
        as pulling a cart.""",
)

breed(
    "bernese_mountain_dog",
    name="Bernese Mountain Dog",
    origin="Switzerland",
    height=sexes(cm(64, 70), cm(58, 66)),
    weight=sexes(lb(80, 115), lb(70, 95)),
    litter=puppies(5, 10),
    life=years(7, 10),
    description="""
        The Bernese Mountain Dog comes from the canton of Bern in Switzerland, where it was an
        all-purpose farm dog that guarded property, drove cattle and pulled carts of milk and
        cheese. It is the only long-haired breed among the four Swiss Sennenhunds. It is a large,
        sturdy dog with a thick, silky, moderately long coat that is jet black with rich rust and
        clear white markings.""",
    personality="""
        Bernese are good-natured, calm and affectionate, very attached to their family and gentle
        with children. They are self-assured and alert but not aggressive, and can be aloof with
        strangers. They enjoy cold weather and moderate exercise, and like other giant breeds they
        are short-lived.""",
)

breed(
    "appenzeller",
    name="Appenzeller Sennenhund",
    origin="Switzerland",
    height=sexes(cm(52, 56), cm(50, 54)),
    weight=kg(22, 32),
    litter=puppies(4, 8),
    life=years(12, 14),
    description="""
        The Appenzeller Sennenhund is a cattle dog from the Appenzell region of north-eastern
        Switzerland, where it herded and drove cattle, guarded farmsteads and pulled carts; it is
        one of the four Swiss Sennenhund breeds. It is a medium-sized, muscular, almost square
        dog with small, high-set triangular ears and a tail curled tightly over the back. Its
        short, dense, shiny double coat is tricolored, black or havana brown with rust-red and
        symmetrical white markings.""",
    personality="""
        Appenzellers are lively, energetic and self-confident, loyal to their family and
        suspicious of strangers, which makes them keen watchdogs. They are intelligent, quick to
        learn and eager to work, and they bark readily. They need an active owner, plenty of
        exercise and consistent training.""",
)

breed(
    "entlebucher",
    name="Entlebucher Mountain Dog",
    origin="Switzerland",
    height=sexes(cm(44, 50), cm(42, 48)),
    weight=kg(20, 30),
    litter=puppies(4, 8),
    life=years(11, 13),
    description="""
        The Entlebucher Mountain Dog, or Entlebucher Sennenhund, is the smallest of the four Swiss
        Sennenhund breeds, a cattle dog from the Entlebuch valley in the cantons of Lucerne and
        Bern that herded and drove cattle between pastures. It is a compact, medium-sized,
        slightly long-bodied, muscular dog with small triangular ears. Its short, hard, shiny,
        close-fitting coat is tricolored: black with yellowish to rust-brown and symmetrical
        white markings.""",
    personality="""
        Entlebuchers are lively, cheerful and self-confident, loyal and affectionate with their
        family and wary of strangers. They are intelligent, very energetic and eager to work,
        and they excel at herding, agility and obedience. They need plenty of exercise, firm
        training and early socialization.""",
)

breed(
    "boxer",
    name="Boxer",
    origin="Germany",
    height=sexes(cm(57, 63), cm(53, 59)),
    weight=sexes(lb(65, 80), lb(50, 65)),
    litter=puppies(5, 9),
    life=years(10, 12),
    description="""
        The Boxer was developed in Munich, Germany, in the late nineteenth century from the
        Bullenbeisser, a mastiff-type hunting dog used to seize and hold boar and bear, crossed
        with the English Bulldog; it later served as a messenger, guard and police dog. It is a
        medium-sized, square, muscular dog with a short, broad, blunt muzzle and an undershot
        jaw. Its short, shiny, close-lying coat is fawn or brindle, often with white markings,
        and it has a black mask.""",
    personality="""
        Boxers are playful, exuberant and fun-loving, patient and protective with children, and
        devoted to their family. They are alert, self-assured guardians, wary of strangers but
        not aggressive without cause. They are energetic and strong, and need plenty of exercise
        and consistent training from an early age.""",
)

breed(
    "bull_mastiff",
    name="Bullmastiff",
    origin="England",
    height=sexes(inch(25, 27), inch(24, 26)),
    weight=sexes(lb(110, 130), lb(100, 120)),
    litter=puppies(5, 9),
    life=years(7, 9),
    description="""
        The Bullmastiff was developed in England in the mid-nineteenth century by gamekeepers who
        crossed the Mastiff with the Bulldog to produce a dog that could catch and hold poachers
        on large estates, and it was known as the "gamekeeper's night dog". It is a powerful,
        symmetrical, very muscular dog with a large, square head, a short, broad muzzle and a dark
        mask. Its short, dense coat is fawn, red or brindle.""",
    personality="""
        Bullmastiffs are calm, loyal and affectionate with their family, courageous and naturally
        protective of home and people. They are independent and strong-willed, and do best with
        an experienced owner who provides early socialization and firm, consistent training.
        They need only moderate exercise, and they drool and snore.""",
)

breed(
    "tibetan_mastiff",
    name="Tibetan Mastiff",
    origin="Tibet (China)",
    height=sexes("at least " + cm(66), "at least " + cm(61)),
    weight=sexes(lb(90, 150), lb(70, 120)),
    litter=puppies(4, 8),
    life=years(10, 12),
    description="""
        The Tibetan Mastiff is an ancient guardian breed of the Tibetan plateau and the
        Himalayas, kept by nomadic herders and monasteries to protect livestock, tents and
        villages, and traditionally tethered by day and let loose at night. It is a massive,
        powerful, heavy-boned dog with a broad head, deep-set eyes and a thick double coat that
        forms a heavy mane around the neck and shoulders. Colors include black, black and tan,
        brown, blue-grey and shades of gold, and the breed matures slowly, with females usually
        coming into season only once a year.""",
    personality="""
        Tibetan Mastiffs are aloof, independent and strong-willed, deeply devoted to their family
        and protective of their property. They are natural night watchdogs and may bark after
        dark. They need an experienced owner, thorough socialization and a secure, spacious
        home.""",
)

breed(
    "french_bulldog",
    name="French Bulldog",
    origin="France",
    height=inch(11, 13),
    weight=kg(8, 14),
    litter=puppies(2, 5),
    life=years(10, 12),
    description="""
        The French Bulldog descends from small English Bulldogs taken to France by lace workers
        from Nottingham during the Industrial Revolution, and it was developed in Paris in the
        late nineteenth century, where it became a fashionable companion. It is a small,
        compact, heavy-boned dog with a large square head, a short flat muzzle and distinctive
        erect "bat ears". Its short, fine, smooth coat is brindle, fawn, or white with brindle or
        fawn patches.""",
    personality="""
        French Bulldogs are playful, affectionate and alert, adaptable companions that do well in
        small homes. They are usually good with people and other pets and bark relatively little.
        Their flat faces make them prone to breathing problems and sensitive to heat, and they
        swim poorly.""",
)

breed(
    "great_dane",
    name="Great Dane",
    origin="Germany",
    height=sexes("at least " + cm(80), "at least " + cm(72)),
    weight=sexes(lb(140, 175), lb(110, 140)),
    litter=puppies(6, 10),
    life=years(7, 10),
    description="""
        The Great Dane, known in its homeland as the Deutsche Dogge, is a German breed despite
        its English name; it was developed from large boarhounds to hunt wild boar, and later
        became a guardian and companion of the nobility. It is one of the tallest dog breeds, a
        giant but elegant, well-balanced dog with a long, rectangular head and a short, thick,
        glossy coat. It comes in fawn, brindle, blue, black, harlequin (white with torn black
        patches) and mantle (black with a white collar, chest and feet).""",
    personality="""
        Great Danes are friendly, patient and dependable, affectionate with their family and
        usually good with children. Despite their size they are calm indoors, though they are
        alert and protective watchdogs. Like other giant breeds they mature slowly, need careful
        feeding and exercise while growing, and are short-lived.""",
)

breed(
    "saint_bernard",
    name="Saint Bernard",
    origin="Switzerland",
    height=sexes(cm(70, 90), cm(65, 80)),
    weight=sexes(lb(140, 180), lb(120, 140)),
    litter=puppies(6, 10),
    life=years(8, 10),
    description="""
        The Saint Bernard takes its name from the hospice on the Great St Bernard Pass in the
        Swiss Alps, where monks have kept these dogs since the late seventeenth century as guard
        dogs and to find and rescue travelers lost in the snow; the most famous, Barry, is said
        to have saved more than forty lives. It is a giant, powerful, muscular dog with a massive
        head, a short muzzle and a kindly expression. It comes in a short-haired and a
        long-haired variety, white with red or brownish-yellow patches, or red with white
        markings.""",
    personality="""
        Saint Bernards are gentle, friendly and patient, calm and very good with children. They
        are eager to please but, because of their size, need early training and socialization.
        They drool, dislike heat and need only moderate exercise.""",
)

breed(
    "eskimo_dog",
    name="Canadian Eskimo Dog",
    origin="Canada (Arctic)",
    height=sexes(cm(58, 70), cm(50, 60)),
    weight=sexes(kg(30, 40), kg(18, 30)),
    litter=puppies(4, 8),
    life=years(10, 15),
    description="""
        The Canadian Eskimo Dog, also called the Canadian Inuit Dog or Qimmiq, is one of the
        oldest and rarest native breeds of North America, used for thousands of years by the
        Inuit of the Arctic to haul sleds and to help hunt seals, muskoxen and polar bears. It
        is a powerful, heavily built spitz-type dog with a wedge-shaped head, small, thick, erect
        ears and a bushy tail carried over the back. Its very dense double coat protects it from
        Arctic cold, and it comes in almost any color, often white or white with darker
        markings.""",
    personality="""
        Canadian Eskimo Dogs are tough, energetic and intelligent, bred to work hard in extreme
        conditions. They are affectionate and loyal with people but can be dominant and
        boisterous with other dogs, a legacy of life in sled teams. They need a cold climate, an
        experienced owner and a great deal of work and exercise.""",
)

breed(
    "malamute",
    name="Alaskan Malamute",
    origin="United States (Alaska)",
    height=sexes("about " + inch(25), "about " + inch(23)),
    weight=sexes("about " + lb(85), "about " + lb(75)),
    litter=puppies(4, 8),
    life=years(10, 14),
    description="""
        The Alaskan Malamute is one of the oldest Arctic sled dogs, named after the Mahlemut, an
        Inupiaq people of north-western Alaska, who used it to haul heavy loads and to help hunt
        seals and polar bears. It is a powerful, heavy-boned, deep-chested dog built for strength
        and endurance rather than speed, with erect ears and a plumed tail carried over the back.
        Its thick, coarse double coat is grey, sable, black, seal, red or white, with white
        underparts and a cap or mask on the face.""",
    personality="""
        Malamutes are affectionate, friendly and loyal, and generally fond of people, strangers
        included, so they make poor guard dogs. They are independent and strong-willed, can be
        dominant with other dogs, and like to dig and howl. They need a great deal of exercise,
        firm training and a cool climate.""",
)

breed(
    "siberian_husky",
    name="Siberian Husky",
    origin="Russia (Siberia)",
    height=sexes(inch(21, 23.5), inch(20, 22)),
    weight=sexes(lb(45, 60), lb(35, 50)),
    litter=puppies(4, 8),
    life=years(12, 14),
    description="""
        The Siberian Husky was developed by the Chukchi people of north-eastern Siberia as an
        enduring sled dog able to pull light loads over long distances in extreme cold; it was
        brought to Alaska in 1908, where the breed was further developed, and became famous in
        the 1925 serum run to Nome. It is a medium-sized, graceful, athletic dog with erect
        triangular ears, a brush tail and a thick, medium-length double coat in all colors from
        black to pure white, often with striking facial markings. Its eyes may be brown, blue,
        or one of each.""",
    personality="""
        Siberian Huskies are friendly, gentle, outgoing and playful, and rarely suspicious of
        strangers, so they make poor watchdogs. They are independent, mischievous and notorious
        escape artists, and they love to run, dig and howl. They need a great deal of exercise, a
        secure yard and a cool climate.""",
)

breed(
    "dalmatian",
    name="Dalmatian",
    origin="Croatia",
    height=sexes(cm(56, 62), cm(54, 60)),
    weight=sexes(kg(27, 32), kg(24, 29)),
    litter=puppies(6, 10),
    life=years(11, 13),
    description="""
        The Dalmatian takes its name from Dalmatia on the Croatian coast, and it became famous in
        England as a "carriage dog" that ran alongside horse-drawn carriages to guard them, and in
        America as the firehouse mascot. It is a strong, muscular, elegant dog with great
        endurance. Its short, dense, glossy white coat is covered with round, well-defined black
        or liver spots, and puppies are born pure white and develop their spots in the first
        weeks.""",
    personality="""
        Dalmatians are outgoing, energetic and playful, loyal to their family and sometimes
        reserved with strangers. They have great stamina and need a lot of exercise and company.
        They are intelligent but can be stubborn, so early training and socialization matter,
        and some are born deaf.""",
)

breed(
    "affenpinscher",
    name="Affenpinscher",
    origin="Germany",
    height=cm(25, 30),
    weight=kg(3, 4),
    litter=puppies(1, 4),
    life=years(12, 15),
    description="""
        The Affenpinscher is an old German toy breed, developed from small terrier-like pinschers
        kept to kill rats in homes, stables and shops; its name means "monkey terrier" in German,
        after its monkey-like face. It is a small, sturdy, square dog with a round head,
        prominent dark eyes, a short muzzle with a prominent chin and a shaggy, harsh, wiry coat
        that stands off around the face. It is usually black, though grey, silver, red, black
        and tan, and beige also occur.""",
    personality="""
        Affenpinschers are confident, curious and comical, with a bold, terrier-like spirit and a
        mischievous streak. They are loyal and affectionate with their family but can be
        territorial and are not suited to boisterous young children. They are active but need
        only moderate exercise.""",
)

breed(
    "basenji",
    name="Basenji",
    origin="Central Africa (Congo)",
    height=sexes("about " + inch(17), "about " + inch(16)),
    weight=sexes("about " + kg(11), "about " + kg(9.5)),
    litter=puppies(4, 6),
    life=years(13, 14),
    description="""
        The Basenji is an ancient hunting dog from Central Africa, especially the Congo basin,
        where it was used to drive game into nets and to control vermin. It is famous as the
        "barkless dog", making instead a yodel-like sound sometimes called a "baroo". It is a
        small, lightly built, short-coated hound with a wrinkled forehead, erect ears and a
        tightly curled tail, in red, black, tricolor or brindle, always with white.""",
    personality="""
        Basenjis are alert, intelligent and independent, affectionate with their family and
        reserved with strangers. They are cat-like in their cleanliness, but also curious,
        energetic and mischievous, with a strong hunting instinct. They need plenty of exercise
        and patient training, and females usually come into season only once a year.""",
)

breed(
    "pug",
    name="Pug",
    origin="China",
    height=inch(10, 13),
    weight=kg(6.3, 8.1),
    litter=puppies(3, 6),
    life=years(12, 15),
    description="""
        The Pug is an ancient toy breed from China, where it was a companion at the imperial
        court, and Dutch traders brought it to Europe in the sixteenth century, where it became a
        favorite of the House of Orange and later of Queen Victoria. It is a square, thickset
        little dog with a large round head, a short flat muzzle, deep facial wrinkles, prominent
        dark eyes and a tightly curled tail. Its fine, smooth, glossy coat is fawn, apricot,
        silver or black, with a black mask and ears on the lighter colors.""",
    personality="""
        Pugs are charming, affectionate and sociable, living up to the motto "multum in parvo", a
        lot of dog in a small space. They are playful, even-tempered and good with children, and
        love to be with their people. Their flat faces make them prone to breathing problems and
        heat intolerance, and they gain weight easily.""",
)

breed(
    "leonberg",
    name="Leonberger",
    origin="Germany",
    height=sexes(cm(72, 80), cm(65, 75)),
    weight=sexes(lb(110, 170), lb(90, 140)),
    litter=puppies(6, 10),
    life=years(7, 9),
    description="""
        The Leonberger was created in the 1840s by Heinrich Essig, mayor of Leonberg in
        south-western Germany, reputedly from Newfoundland, Saint Bernard and Pyrenean dogs, to
        resemble the lion on the town's coat of arms. It became a favorite of European royalty
        and worked as a farm, draft and water-rescue dog. It is a giant, muscular, elegant dog
        with a black mask and a medium to long, water-resistant double coat that forms a mane in
        males, in lion yellow, red, red-brown or sandy shades.""",
    personality="""
        Leonbergers are calm, friendly and self-assured, gentle with children and tolerant of
        other animals. They are intelligent and willing to learn but need early training because
        of their size and strength. They love water and need regular exercise, and they shed
        heavily.""",
)

breed(
    "newfoundland",
    name="Newfoundland",
    origin="Canada (Newfoundland)",
    height=sexes("about " + inch(28), "about " + inch(26)),
    weight=sexes(lb(130, 150), lb(100, 120)),
    litter=puppies(4, 10),
    life=years(9, 10),
    description="""
        The Newfoundland is a giant working dog from the island of Newfoundland in Canada, where
        it hauled nets and carts for fishermen and became renowned for rescuing people from the
        water. It is a massive, heavy-boned, powerful dog with a broad head, webbed feet and great
        swimming ability. Its flat, coarse, water-resistant double coat is black, brown, grey, or
        white and black, the last known as Landseer.""",
    personality="""
        Newfoundlands are famously sweet-tempered, gentle and patient, and especially good with
        children. They are devoted to their family, intelligent and eager to please, with a
        strong instinct to help people in the water. They drool, shed heavily and are happiest in
        cool climates.""",
)

breed(
    "great_pyrenees",
    name="Great Pyrenees",
    origin="France",
    height=sexes(cm(70, 80), cm(65, 75)),
    weight=sexes("from " + lb(100), "from " + lb(85)),
    litter=puppies(6, 10),
    life=years(10, 12),
    description="""
        The Great Pyrenees, called the Pyrenean Mountain Dog in Britain, is an ancient livestock
        guardian from the Pyrenees mountains between France and Spain, where it protected flocks
        of sheep from wolves and bears; in the seventeenth century it became a royal dog at the
        French court of Louis XIV. It is a large, majestic, elegant dog with a thick,
        weather-resistant double coat that is white, or white with patches of badger, grey or
        shades of tan. It has double dewclaws on the hind legs.""",
    personality="""
        Great Pyrenees are calm, patient and gentle with their family, but confident, independent
        and strongly protective of their flock or household. They are wary of strangers and tend
        to bark, especially at night. They need firm, patient training, early socialization and a
        securely fenced yard.""",
)

breed(
    "samoyed",
    name="Samoyed",
    origin="Russia (Siberia)",
    height=sexes(cm(54, 60), cm(50, 56)),
    weight=sexes(lb(45, 65), lb(35, 50)),
    litter=puppies(4, 7),
    life=years(12, 14),
    description="""
        The Samoyed takes its name from the Samoyedic peoples of north-western Siberia, such as
        the Nenets, who used it to herd reindeer, pull sleds and keep their families warm at
        night. It is a strong, graceful, medium-sized spitz with a wedge-shaped head, erect ears
        and a tail carried over the back, and its upturned mouth corners give the famous "Samoyed
        smile". Its thick, glistening double coat is pure white, cream, or white and biscuit.""",
    personality="""
        Samoyeds are friendly, gentle and playful, very sociable with people, strangers included,
        and with other dogs. They are intelligent but independent, and can be vocal and fond of
        digging. They need plenty of exercise and company, and their heavy coat sheds
        profusely.""",
)

breed(
    "pomeranian",
    name="Pomeranian",
    origin="Pomerania (Germany and Poland)",
    height=cm(18, 22),
    weight=lb(3, 7),
    litter=puppies(1, 4),
    life=years(12, 16),
    description="""
        The Pomeranian is the smallest of the German Spitz family, named after the historic
        region of Pomerania on the Baltic coast, now divided between Germany and Poland; it was
        miniaturized in nineteenth-century Britain, helped by Queen Victoria's enthusiasm for
        small Pomeranians. It is a tiny, compact dog with a fox-like face, small erect ears and a
        heavily plumed tail carried flat over the back. Its abundant double coat stands off the
        body and forms a frill around the neck, in many colors, most often orange, cream, sable,
        black or white.""",
    personality="""
        Pomeranians are lively, bold and inquisitive, extroverted and very attached to their
        family. They are alert watchdogs that can bark a lot, and they sometimes try to boss much
        larger dogs. They are intelligent and trainable, and enjoy short walks and games.""",
)

breed(
    "chow",
    name="Chow Chow",
    origin="China",
    height=inch(17, 20),
    weight=lb(45, 70),
    litter=puppies(3, 6),
    life=years(8, 12),
    description="""
        The Chow Chow is an ancient breed from northern China, used for many centuries as a
        guard, hunting and draft dog. It is best known for its blue-black tongue and its stilted
        gait, which comes from its almost straight hind legs. It is a sturdy, square, powerful
        dog with a broad head, a scowling expression and a ruff around the neck that gives it a
        lion-like look, and its coat is rough or smooth, in red, black, blue, cinnamon or
        cream.""",
    personality="""
        Chows are dignified, independent and aloof, fiercely loyal to their family and
        suspicious of strangers. They are cat-like in their cleanliness and reserve, and they do
        not enjoy rough handling. They need early socialization and firm, patient training, but
        only moderate exercise.""",
)

breed(
    "keeshond",
    name="Keeshond",
    origin="Netherlands",
    height=sexes("about " + inch(18), "about " + inch(17)),
    weight=lb(35, 45),
    litter=puppies(3, 7),
    life=years(12, 15),
    description="""
        The Keeshond is a spitz-type dog that served for centuries as a watchdog and companion on
        the barges and farms of the Netherlands, and in the late eighteenth century it became the
        symbol of the Dutch Patriot party, whose leader Cornelis (Kees) de Gyselaer gave it its
        name. It is a medium-sized, compact spitz with a fox-like head, small pointed ears and a
        tail curled over the back. Its thick, stand-off coat is a mixture of grey, black and
        cream, with a pale ruff and distinctive "spectacles", dark lines running from the eyes
        toward the ears.""",
    personality="""
        Keeshonden are lively, friendly and affectionate, outgoing with people and good with
        children. They are alert and quick to bark at visitors, which makes them good watchdogs,
        but they are not aggressive. They are intelligent and eager to please, and need company,
        daily exercise and regular coat care.""",
)

breed(
    "brabancon_griffon",
    name="Brussels Griffon",
    origin="Belgium",
    height=inch(7, 10),
    weight=kg(3.5, 6),
    litter=puppies(1, 4),
    life=years(12, 15),
    description="""
        The Brussels Griffon comes from Brussels, Belgium, where small, rough-coated terrier-like
        dogs were kept in the nineteenth century to kill rats in stables, and crosses with the
        Pug and toy spaniels gave it its short face. It is a small, sturdy, square dog with a
        large round head, big dark eyes, a very short nose and a prominent chin, with an almost
        human expression. It has either a rough, wiry coat with a beard or a smooth, short coat,
        the smooth type being known in Europe as the Petit Brabançon, and it comes in red, belge
        (red mixed with black), black and tan, or black.""",
    personality="""
        Brussels Griffons are alert, curious and self-important, with a big personality in a
        small body. They bond very closely to one person, dislike being left alone and can be
        sensitive. They need gentle, patient training and are best with older children.""",
)

breed(
    "pembroke",
    name="Pembroke Welsh Corgi",
    origin="Wales",
    height=cm(25, 30),
    weight=sexes(kg(10, 12), kg(9, 11)),
    litter=puppies(4, 8),
    life=years(12, 13),
    description="""
        The Pembroke Welsh Corgi is a cattle-herding dog from Pembrokeshire in south-west Wales,
        which drove cattle by nipping at their heels and was low enough to avoid their kicks; it
        is famous as the favorite breed of Queen Elizabeth II. It is a low-set, sturdy,
        long-bodied dog with a fox-like head, large pointed erect ears and a naturally short or
        docked tail, though many now keep a full tail. Its medium-length, weather-resistant double
        coat is red, sable, fawn, or black and tan, with or without white markings.""",
    personality="""
        Pembrokes are bold, friendly and outgoing, intelligent and eager to please. They are
        alert watchdogs with a big bark for their size, and may try to herd people by nipping at
        their heels. They are active and need regular exercise, and they gain weight easily.""",
)

breed(
    "cardigan",
    name="Cardigan Welsh Corgi",
    origin="Wales",
    height=inch(10.5, 12.5),
    weight=sexes(lb(30, 38), lb(25, 34)),
    litter=puppies(3, 7),
    life=years(12, 15),
    description="""
        The Cardigan Welsh Corgi is believed to be one of the oldest breeds of the British
        Isles, a cattle dog from Cardiganshire in west Wales that drove cattle by nipping at
        their heels. It is longer and heavier-boned than the Pembroke, with larger, more rounded
        ears and a long, fox-like brush tail. Its medium-length double coat comes in many colors,
        including brindle, blue merle, red, sable, and black with tan or brindle points, usually
        with white markings.""",
    personality="""
        Cardigans are loyal, affectionate and even-tempered, devoted to their family and
        somewhat more reserved with strangers than Pembrokes. They are intelligent, alert
        watchdogs and eager workers. They need daily exercise and mental activity.""",
)

breed(
    "toy_poodle",
    name="Toy Poodle",
    origin="Germany and France",
    height="Up to " + inch(10),
    weight=lb(4, 6),
    litter=puppies(1, 4),
    life=years(12, 16),
    description="""
        The Toy Poodle is the smallest size of the Poodle, a breed that began in Germany as a
        water retriever, its name coming from the German "Pudel", from a word meaning to splash,
        and that was refined in France, which is regarded as its home country. It has a square,
        elegant build, a long, fine muzzle and a dense, curly single coat that sheds very little.
        It comes in solid colors such as white, black, apricot, grey, brown and red.""",
    personality="""
        Toy Poodles are highly intelligent, lively and affectionate, eager to please and very
        easy to train. They are devoted to their family and can be reserved with strangers. They
        are sensitive, dislike being left alone and need regular professional grooming.""",
)

breed(
    "miniature_poodle",
    name="Miniature Poodle",
    origin="Germany and France",
    height=inch(10, 15),
    weight=lb(10, 15),
    litter=puppies(3, 6),
    life=years(12, 15),
    description="""
        The Miniature Poodle is the middle size of the Poodle, a breed that began in Germany as a
        water retriever and was refined in France, where smaller Poodles became popular as
        circus performers, truffle hunters and companions. It has a square, elegant body, a long,
        straight muzzle and a dense, harsh, curly single coat that sheds little and is often
        clipped in traditional styles. Colors include black, white, brown, grey, apricot and
        red.""",
    personality="""
        Miniature Poodles are intelligent, lively and playful, eager to please and quick to
        learn. They are affectionate with their family, good watchdogs and usually get along with
        other pets. They need daily exercise, mental activity and regular grooming.""",
)

breed(
    "standard_poodle",
    name="Standard Poodle",
    origin="Germany and France",
    height=f"Over {inch(15)}, usually {cm(45, 60)}",
    weight=sexes(lb(60, 70), lb(40, 50)),
    litter=puppies(5, 10),
    life=years(12, 15),
    description="""
        The Standard Poodle is the largest and oldest size of the Poodle, bred in Germany as a
        water retriever for duck hunting and developed in France, where it is the national dog.
        Its traditional show clip grew from a working clip that left hair over the joints and
        chest to protect them from cold water. It is an elegant, squarely built, athletic dog with
        a long, fine muzzle and a dense, curly single coat that sheds very little, in solid
        colors such as white, black, brown, grey, apricot and red.""",
    personality="""
        Standard Poodles are highly intelligent, proud and active, and among the most trainable
        of all breeds. They are affectionate and playful with their family, good with children
        and somewhat reserved with strangers. They need regular exercise, mental stimulation and
        professional grooming every few weeks.""",
)

breed(
    "mexican_hairless",
    name="Xoloitzcuintli (Mexican Hairless Dog)",
    origin="Mexico",
    height=f"Toy {cm(25, 35)}, miniature {cm(36, 45)}, standard {cm(46, 60)}",
    weight=f"Toy {lb(10, 15)}, miniature {lb(15, 30)}, standard {lb(30, 55)}",
    litter=puppies(3, 7),
    life=years(13, 18),
    description="""
        The Xoloitzcuintli, or Mexican Hairless Dog, is an ancient breed of Mexico, known to the
        Aztecs and earlier peoples for thousands of years; its name joins that of the god Xolotl
        with "itzcuintli", the Nahuatl word for dog. It comes in three sizes, toy, miniature and
        standard, and in a hairless and a coated variety. The hairless dog has smooth, tough
        skin in dark shades such as black, grey, slate or bronze, often with a tuft of short hair
        on the head, and it feels warm to the touch.""",
    personality="""
        Xolos are calm, loyal and attentive, affectionate with their family and naturally wary of
        strangers, which makes them good watchdogs. They are intelligent and cheerful, but
        sensitive and slow to mature. Hairless Xolos need protection from sun and cold, have
        little odor and shed almost nothing.""",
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
