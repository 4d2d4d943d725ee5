"""Small charts the tests share: ones the analysis reads, each showing a
case of it, and ones that fail, each in a different way."""

GOOD = {
    "cadences": "Name: Cadences\nKey: C\n|Dm7 G7 | CMaj7 | A7 | Dm7 G7 |\n",
    "waltz": "Name: Waltz\nMeter: 3/4\nKey: C\n|Dm7 G7 | CMaj7 | _ | Em7 A7 | Dm7 | G7 | C6 | C6 |\n",
    "tritone substitutes": "|Dm7 Db7 | CMaj7 | Ebm7 Ab7 | DbMaj7 |\n",
    "slash chords and holds": "|C | C/E | F/A _ G7 | C |\n",
    "chords of no kind": "|C7sus | C7 | F+ | Bb | C:3.5.b7.#9 | F |\n",
    "passing chord": "|Dm7 | G7 Db7 | C | C |\n",
    "minor key": "Key: Am\n|Am7 | Bm7b5 E7b9 | Am6 | Dm7 G7 | CMaj7 | FMaj7 | Bm7b5 E7 | Am |\n",
    "turnaround": "|CMaj7 Am7 | Dm7 G7 | CMaj7 A7 | Dm7 G7 |\n",
    "last bar cut short": "Meter: 3/4\n|C | F | G7 | C | C |\n",
    "tune name in Latin-1": b"Name: Caf\xe9 au lait\n|C | G7 | C | C |\n",
    "tune name with a tab": "Name: Tab\tin\\name\n|C | G7 | C | C |\n",
    "no headers": "|Bb7 | Eb7 | Bb7 | Fm7 Bb7 |\n",
}

FAILING = {
    "invalid line": "Key: C\n\n|C |\nTempo 120\n",
    "invalid chord": "|C | Hm7 |\n",
    "shorter than a bar": "Meter: 3/4\n|C |\n",
    "empty": "",
    "empty bar": "Key: F\n|C || D |\n",
    "first chord held": "|_ C |\n",
    "tempo not a number": "Tempo: fast\n|C | C | C | C |\n",
    "quotes and control bytes": 'Name "x" \x01\n',
    "bad sections": "|C | C | C | C |\nSections: 8C\n",
}

# The line each failing chart's error names, where the error concerns one.
FAILING_LINES = {"invalid line": 4, "empty bar": 2, "first chord held": 1, "tempo not a number": 1,
                 "quotes and control bytes": 1, "bad sections": 2}
