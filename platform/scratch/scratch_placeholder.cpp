namespace scratch {}
